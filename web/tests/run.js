#!/usr/bin/env node
// The browser tests: the web build (build-web/site) served on the loopback and played in headless
// Chromium through playwright-core. Each story runs in a browser profile of its own; its tests run
// in order and a test after a failed one in the same story counts as failed, not run. Every wait
// ends; the last line is "N passed, N failed" and the exit status is 1 when anything failed.
//   node web/tests/run.js [--site DIR] [--only WORD] [--shots DIR] [--list]
'use strict';
const fs = require('fs');
const path = require('path');
const h = require('./lib/harness');

const args = process.argv.slice(2);
function option(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
const site = path.resolve(option('--site', process.env.ORBELA_WEB_SITE || path.join(h.REPO, 'build-web', 'site')));
const only = option('--only', process.env.ORBELA_WEB_ONLY || '');
const shotsDir = path.resolve(option('--shots', path.join(h.REPO, 'build-web', 'browser-tests')));
const TEST_MS = Number(process.env.ORBELA_WEB_TEST_MS || 180000);

const stories = [];
function story(name, fn) { stories.push({ name, fn }); }
for (const file of fs.readdirSync(path.join(__dirname, 'stories')).filter(f => f.endsWith('.js')).sort()) {
  require(path.join(__dirname, 'stories', file))(story);
}

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => { timer = setTimeout(() => reject(new h.Timeout(what + ' took longer than ' + ms + ' ms')), ms); }),
  ]).finally(() => clearTimeout(timer));
}

async function main() {
  if (args.includes('--list')) {
    for (const s of stories) console.log(s.name);
    return 0;
  }
  if (!fs.existsSync(path.join(site, 'orbela.wasm')) || !fs.existsSync(path.join(site, 'index.html'))) {
    // No count line here: a missing build is said once, plainly, and is no test result.
    console.log('browser tests skipped: no web build in ' + path.relative(process.cwd(), site) +
      ' (bash scripts/web.sh --build-only makes it)');
    return 0;
  }
  fs.mkdirSync(shotsDir, { recursive: true });
  const server = await h.serve.start(site);
  const browser = await h.launch();
  console.log('browser tests: ' + browser.version() + ' on ' + server.url + ', pictures in ' + path.relative(process.cwd(), shotsDir));
  const game = new h.Game(browser, server, { shotsDir, site });
  let passed = 0, failed = 0;
  const failures = [];
  for (const s of stories) {
    if (only && !s.name.includes(only)) continue;
    const cleanups = [];
    let broken = null;
    const tab = [];
    const api = {
      cleanup(fn) { cleanups.push(fn); },
      async test(name, fn) {
        const label = s.name + ': ' + name;
        if (broken) {
          failed++;
          failures.push(label);
          console.log('FAIL ' + label + ': not run, "' + broken + '" failed before it');
          return;
        }
        const t0 = Date.now();
        try {
          await withTimeout(Promise.resolve().then(fn), TEST_MS, label);
          passed++;
          console.log('ok   ' + label + ' (' + ((Date.now() - t0) / 1000).toFixed(1) + ' s)');
        } catch (e) {
          failed++;
          failures.push(label);
          broken = name;
          console.log('FAIL ' + label + ' (' + ((Date.now() - t0) / 1000).toFixed(1) + ' s): ' + (e && e.message || e));
          for (const t of game.openTabs || []) {
            const lines = t.logs.slice(-12);
            if (lines.length) console.log('     last page messages:\n       ' + lines.join('\n       '));
          }
        }
      },
    };
    game.openTabs = tab;
    try {
      await withTimeout(Promise.resolve().then(() => s.fn(api, game)), TEST_MS * 8, 'the story ' + s.name);
    } catch (e) {
      failed++;
      failures.push(s.name);
      console.log('FAIL ' + s.name + ': ' + (e && e.message || e));
    }
    for (const fn of cleanups.reverse()) {
      try { await withTimeout(Promise.resolve().then(fn), 20000, 'cleaning up'); } catch (e) { /* the browser goes anyway */ }
    }
    if (!server.server.listening) await server.restart();
  }
  await withTimeout(browser.close(), 20000, 'closing the browser').catch(() => {});
  await server.stop();
  if (failures.length) console.log('failed: ' + failures.join('; '));
  console.log(passed + ' passed, ' + failed + ' failed');
  return failed ? 1 : 0;
}

main().then(code => process.exit(code), e => {
  console.error('browser tests: ' + (e && e.stack || e));
  console.log('0 passed, 1 failed');
  process.exit(1);
});
