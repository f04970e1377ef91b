#!/usr/bin/env node
// A new player's first visit, played in headless Chromium and kept as pictures to look at: at a
// phone's size with touch (844 x 390 at devicePixelRatio 3) and at a desktop's (1280 x 720), in
// English and in Chinese. Loading, the daily reward, help, settings, the level select, a level, its
// pause, a lost level and (at the desktop's size, from the automatic player's recorded touches) a
// won one. Each picture is checked for black; the rest is for the eye.
//   node web/tests/tour.js [--site DIR] [--out DIR] [--only phone|desktop] [--lang en|zh_CN]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const h = require('./lib/harness');
const p = require('./lib/play');

const args = process.argv.slice(2);
const option = (n, d) => (args.indexOf(n) >= 0 ? args[args.indexOf(n) + 1] : d);
const site = path.resolve(option('--site', path.join(h.REPO, 'build-web', 'site')));
const out = path.resolve(option('--out', path.join(h.REPO, 'build-web', 'tour')));
const AUTOPLAY = path.join(h.REPO, 'build', 'tools', 'autoplay', 'orbela_autoplay');

const problems = [];
async function picture(tab, name) {
  await p.sleep(350);  // a popup's opening scale
  const file = path.join(out, name + '.png');
  await tab.page.screenshot({ path: file });
  const st = await tab.canvasStats();
  const line = name + ': ' + st.width + 'x' + st.height + ', ' + (st.darkShare * 100).toFixed(1) + ' % dark, mean ' + st.meanLight.toFixed(0);
  console.log('  ' + line);
  if (st.darkShare > 0.6 || st.meanLight < 25) problems.push('black? ' + line);
}

// The automatic player's winning touches for a level, replayed frame by frame in the page.
function winScript(level, seed) {
  const file = path.join(os.tmpdir(), 'orbela-win-' + level + '-' + seed + '.txt');
  execFileSync(AUTOPLAY, ['--level', String(level), '--seed', String(seed), '--touches-out', file],
    { stdio: ['ignore', 'pipe', 'pipe'], timeout: 120000 });
  return fs.readFileSync(file, 'utf8').split('\n').filter(l => l.trim() && !l.startsWith('#')).map(l => {
    const [frame, kind, id, x, y] = l.trim().split(/\s+/);
    return { frame: Number(frame), kind, id: Number(id), x: Number(x), y: Number(y) };
  }).sort((a, b) => a.frame - b.frame);
}

async function replay(tab, events, height) {
  const cdp = await tab.cdp();
  const types = { down: 'mousePressed', move: 'mouseMoved', up: 'mouseReleased', cancel: 'mouseReleased' };
  for (const e of events) {
    const now = (await tab.state()).frames;
    if (e.frame - 1 > now) await tab.page.evaluate(n => Module.orbelaStep(n), e.frame - 1 - now);
    await cdp.send('Input.dispatchMouseEvent', { type: types[e.kind], x: e.x, y: height - e.y, button: 'left',
      buttons: e.kind === 'down' || e.kind === 'move' ? 1 : 0, clickCount: 1 });
  }
}

async function tour(game, shape, lang) {
  const tag = shape + '-' + lang;
  console.log(tag);
  const context = await game.context(shape, { locale: lang === 'en' ? 'en-US' : 'zh-CN' });
  const tab = await game.tab(context);
  const q = 'lang=' + lang;
  try {
    await tab.open(q);
    await tab.waitState('the first frame', st => st.drawn > 0, 90000);
    await picture(tab, tag + '-01-loading');
    await tab.waitState('the daily reward', st => st.popup === 'SignDialog', 120000);
    await picture(tab, tag + '-02-daily-reward');
    await p.takeDailyReward(tab);
    await picture(tab, tag + '-03-reward-taken');
    await tab.tapFor('help', 'help', st => st.popup === 'HelpLayer', 20000);
    await picture(tab, tag + '-04-help');
    await tab.page.goBack({ waitUntil: 'commit', timeout: 5000 }).catch(() => {});
    await tab.waitState('help closed', st => st.popup !== 'HelpLayer', 20000);
    await tab.tapFor('music', 'settings', st => st.popup === 'SettingLayer', 20000);
    await picture(tab, tag + '-05-settings');
    await tab.page.goBack({ waitUntil: 'commit', timeout: 5000 }).catch(() => {});
    await tab.waitState('settings closed', st => st.popup !== 'SettingLayer', 20000);
    await tab.tapFor('start', 'the scene ' + p.LEVELS, st => st.scene === p.LEVELS, 60000);
    await picture(tab, tag + '-06-level-select');
    await tab.tapFor('button#1001', 'the scene ' + p.LEVEL, st => st.scene === p.LEVEL, 90000);
    await p.waitReady(tab);
    const aim = await p.canvasPoint(tab, 0.3, 0.3);
    await tab.tap(aim.x, aim.y);
    await p.sleep(250);
    await picture(tab, tag + '-07-level-shot');
    await tab.tapFor('pause', 'paused', st => st.paused, 10000);
    await picture(tab, tag + '-08-paused');
    await tab.tapFor('continue', 'playing again', st => !st.paused, 10000);
    // Lost: no more shots until the chain reaches the swirl (stepped, not waited for), the continue
    // offer declined, then the fail overlay.
    await tab.open(q + '&level=1001&manual=1');
    await h.until('the program ready to step', 120000, async () => tab.page.evaluate(() =>
      !!(window.Module && Module.orbelaStep && Module.orbelaState && Module.orbelaState().scene === 'level')));
    for (let i = 0; i < 400 && (await tab.state()).popup !== 'Resurrection'; i++) {
      await tab.page.evaluate(() => Module.orbelaStep(60));
    }
    await tab.page.evaluate(() => Module.orbelaStep(60));
    await picture(tab, tag + '-09-continue-offer');
    const close = await tab.waitNode('close', 5000);
    await tab.tap(close.x + close.w / 2, close.y + close.h / 2);
    for (let i = 0; i < 20 && (await tab.state()).popup !== 'GameOverLayer'; i++) {
      await tab.page.evaluate(() => Module.orbelaStep(30));
    }
    await tab.page.evaluate(() => Module.orbelaStep(90));
    await picture(tab, tag + '-10-lost');
  } catch (e) {
    problems.push(tag + ': ' + e.message);
    console.log('  stopped: ' + e.message);
    await tab.page.screenshot({ path: path.join(out, tag + '-stopped.png') }).catch(() => {});
  }
  await context.close();

  if (shape !== 'desktop') return;
  // Won: the recorded touches of a win at the desktop's design size, replayed at exact frames.
  const wctx = await game.context('desktop');
  const wtab = await game.tab(wctx);
  try {
    const events = winScript(1001, 1);
    await wtab.open(q + '&level=1001&manual=1&seed=1');
    await h.until('the program ready to step', 120000, async () => wtab.page.evaluate(() =>
      !!(window.Module && Module.orbelaStep && Module.orbelaState && Module.orbelaState().scene === 'level')));
    await replay(wtab, events, 720);
    for (let i = 0; i < 40; i++) {
      const st = await wtab.state();
      if (st.children.some(c => c === 'WinDialog' || c === 'SlotDialog')) break;
      await wtab.page.evaluate(() => Module.orbelaStep(30));
    }
    await wtab.page.evaluate(() => Module.orbelaStep(120));
    const st = await wtab.state();
    if (!st.children.some(c => c === 'WinDialog' || c === 'SlotDialog')) problems.push(tag + ': the replayed win ended on ' + JSON.stringify(st.children));
    await picture(wtab, tag + '-11-won');
  } catch (e) {
    problems.push(tag + ' win: ' + e.message);
    console.log('  win stopped: ' + e.message);
  }
  await wctx.close();
}

(async () => {
  fs.mkdirSync(out, { recursive: true });
  const server = await h.serve.start(site);
  const browser = await h.launch();
  const game = new h.Game(browser, server, { shotsDir: out });
  for (const shape of ['phone', 'desktop']) {
    if (option('--only', shape) !== shape) continue;
    for (const lang of ['en', 'zh_CN']) {
      if (option('--lang', lang) !== lang) continue;
      await tour(game, shape, lang);
    }
  }
  await browser.close();
  await server.stop();
  console.log(problems.length ? 'problems:\n  ' + problems.join('\n  ') : 'no problems seen; pictures in ' + out);
  process.exit(problems.length ? 1 : 0);
})();
