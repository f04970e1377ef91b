#!/usr/bin/env node
// The web build's figures measured in headless Chromium (software GL) on the loopback:
// bytes before the first screen, time to the first frame and to the home screen, time per play
// frame inside the page (level 1001 and a late two-chain level), and the wasm memory after ten
// levels played in one page.
//   node web/tests/figures.js [--site DIR] [--seconds S]
'use strict';
const path = require('path');
const h = require('./lib/harness');
const p = require('./lib/play');

const args = process.argv.slice(2);
const option = (n, d) => (args.indexOf(n) >= 0 ? args[args.indexOf(n) + 1] : d);
const site = path.resolve(option('--site', path.join(h.REPO, 'build-web', 'site')));
const SECONDS = Number(option('--seconds', 20));
const LATE_TWO_CHAINS = 1679;

function spread(values) {
  const v = values.slice().sort((a, b) => a - b);
  const at = q => v[Math.min(v.length - 1, Math.floor(q * v.length))];
  return { n: v.length, median: at(0.5), p95: at(0.95), max: v[v.length - 1] };
}
const ms = x => x.toFixed(2) + ' ms';

// Plays for a while: a shot every 0.4 s toward points across the top of the field.
async function playFor(tab, seconds) {
  const end = Date.now() + seconds * 1000;
  let i = 0;
  while (Date.now() < end) {
    const pt = await p.canvasPoint(tab, 0.15 + 0.7 * ((i * 0.37) % 1), 0.22 + 0.1 * (i % 3));
    await tab.tap(pt.x, pt.y);
    i++;
    await p.sleep(400);
  }
}

async function frameFigures(game, level) {
  const context = await game.context('desktop');
  const tab = await game.tab(context);
  await p.openLevel(tab, level);
  await p.waitReady(tab);
  await tab.page.evaluate(() => {
    Module.orbelaFrameTimes(true);
    window.rafGaps = [];
    let last = performance.now();
    const tick = t => { window.rafGaps.push(t - last); last = t; if (window.rafGaps.length < 100000) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  await playFor(tab, SECONDS);
  const got = await tab.page.evaluate(() => ({ work: Module.orbelaFrameTimes(false), gaps: window.rafGaps.slice(1) }));
  const st = await tab.state();
  await context.close();
  return { work: spread(got.work), gaps: spread(got.gaps), shots: st.shots };
}

// The map is dragged until the level's button is on the screen.
async function tapLevel(tab, id) {
  const vw = (await tab.page.viewportSize()).width;
  for (let i = 0; i < 12; i++) {
    const box = await tab.waitNode('button#' + id, 20000);
    const cx = box.x + box.w / 2;
    if (cx > 60 && cx < vw - 60) {
      await tab.tap(cx, box.y + box.h / 2);
      return;
    }
    const dx = Math.max(-500, Math.min(500, vw / 2 - cx));
    await tab.page.mouse.move(vw / 2, 400);
    await tab.page.mouse.down();
    for (let k = 1; k <= 10; k++) await tab.page.mouse.move(vw / 2 + dx * k / 10, 400);
    await tab.page.mouse.up();
    await p.sleep(800);
  }
  throw new Error('the button of level ' + id + ' never came onto the screen');
}

(async () => {
  const server = await h.serve.start(site);
  const browser = await h.launch();
  const game = new h.Game(browser, server, { shotsDir: path.join(h.REPO, 'build-web', 'browser-tests') });
  console.log('web figures: ' + browser.version() + ', software GL (SwiftShader), ' + server.url);

  // A first visit: nothing kept by the browser or a service worker yet.
  {
    const context = await game.context('desktop');
    const tab = await game.tab(context);
    server.resetCounters();
    await tab.open('');
    const first = await h.until('the first frame', 90000, async () => {
      const v = await tab.pageState();
      return v && v.marks.firstFrame ? { marks: v.marks, bytes: server.counters.bytesSent, byPath: { ...server.counters.byPath } } : h.seen(v);
    });
    await tab.waitScene(p.HOME, 120000);
    const marks = (await tab.pageState()).marks;
    const bytesHome = server.counters.bytesSent;
    // What the page had received when its first frame was drawn, by the browser's own timing.
    const before = await tab.page.evaluate(() => {
      const ff = orbelaPage.marks.firstFrame;
      const all = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
      const done = all.filter(e => e.responseEnd <= ff);
      return { ff, bytes: done.reduce((n, e) => n + e.transferSize, 0), body: done.reduce((n, e) => n + e.encodedBodySize, 0),
        files: done.map(e => [new URL(e.name).pathname, e.encodedBodySize, e.decodedBodySize]) };
    });
    console.log('bytes before the first screen (received by the page before its first frame, gzip where the server used it): ' +
      before.body + ' body bytes, ' + before.bytes + ' with headers (' + (before.bytes / 1048576).toFixed(2) + ' MB)');
    for (const [k, enc, dec] of before.files.sort((a, b) => b[1] - a[1])) console.log('    ' + k + ': ' + enc + ' (' + dec + ' unpacked)');
    console.log('bytes by the home screen: ' + bytesHome + ' (' + (bytesHome / 1048576).toFixed(2) + ' MB)');
    console.log('time to the first frame: ' + marks.firstFrame + ' ms; to the home screen: ' + (marks['scene:home'] || '?') + ' ms (from the navigation)');
    console.log('    marks: ' + JSON.stringify(marks));
    await context.close();
  }

  for (const level of [1001, LATE_TWO_CHAINS]) {
    const f = await frameFigures(game, level);
    console.log('level ' + level + ', ' + SECONDS + ' s of play, ' + f.shots + ' shots: work per frame (step + draw in the wasm) median ' +
      ms(f.work.median) + ', p95 ' + ms(f.work.p95) + ', max ' + ms(f.work.max) + ' over ' + f.work.n + ' frames; ' +
      'display frame gap median ' + ms(f.gaps.median) + ', p95 ' + ms(f.gaps.p95));
  }

  // Ten levels one after another in one page, through the screens as a player goes.
  {
    const context = await game.context('desktop');
    const tab = await game.tab(context);
    await p.home(tab);
    await p.takeDailyReward(tab).catch(() => {});
    const memory = [];
    for (let id = 1001; id <= 1010; id++) {
      await tab.tapFor('start', 'the scene ' + p.LEVELS, st => st.scene === p.LEVELS, 60000);
      await p.sleep(600);
      await tapLevel(tab, id);
      await tab.waitState('level ' + id, st => st.scene === p.LEVEL && st.level === id, 90000);
      await p.waitReady(tab);
      await playFor(tab, 4);
      memory.push((await tab.state()).wasmBytes);
      await tab.tapFor('pause', 'paused', st => st.paused, 10000);
      await tab.tapFor('appwall', 'the scene ' + p.LEVELS, st => st.scene === p.LEVELS, 60000);
      await tab.page.goBack({ waitUntil: 'commit', timeout: 10000 }).catch(() => {});
      await tab.waitScene(p.HOME, 30000);
    }
    console.log('wasm memory after each of ten levels (MB): ' + memory.map(b => (b / 1048576).toFixed(0)).join(' '));
    await context.close();
  }
  await browser.close();
  await server.stop();
})().catch(e => {
  console.error('figures: ' + (e && e.stack || e));
  process.exit(1);
});
