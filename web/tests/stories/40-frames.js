// The same scenes, the same frame, the same seed: the page's picture matches the desktop's
// headless frame within a small tolerance (text comes from the browser's canvas there, so its edges
// differ a little; a missing sprite, a wrong blend or a shifted layout does not pass).
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { REPO, until, seen } = require('../lib/harness');

const DESKTOP = process.env.ORBELA_DESKTOP || path.join(REPO, 'build', 'desktop', 'orbela');
const SIZE = { width: 1280, height: 720 };
// A pixel differs when a channel is off by more than this; the share of such pixels and the mean
// difference over the frame must both stay small.
const PIXEL_STEP = 40;
const MAX_DIFFERING_SHARE = 0.03;
const MAX_MEAN_DIFFERENCE = 6;

function desktopFrame(args, out) {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'orbela-desktop-'));
  try {
    execFileSync(DESKTOP, ['--headless', '--seed', '7', '--size', SIZE.width + 'x' + SIZE.height, ...args, '--save-png', out], {
      env: { ...process.env, XDG_DATA_HOME: home, HOME: home, LC_ALL: 'C.UTF-8', LANG: 'C.UTF-8',
        SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
      timeout: 60000,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
  } finally {
    fs.rmSync(home, { recursive: true, force: true });
  }
  return fs.readFileSync(out);
}

// Both pictures decoded by the browser itself; returns the figures and a picture of the differences.
async function compare(tab, webPng, deskPng) {
  return tab.page.evaluate(async ([a, b, step]) => {
    const load = src => new Promise((ok, fail) => {
      const img = new Image();
      img.onload = () => ok(img);
      img.onerror = () => fail(new Error('undecodable picture'));
      img.src = 'data:image/png;base64,' + src;
    });
    const [ia, ib] = [await load(a), await load(b)];
    if (ia.width !== ib.width || ia.height !== ib.height) {
      return { sizes: [ia.width, ia.height, ib.width, ib.height] };
    }
    const w = ia.width, h = ia.height;
    const pixels = img => {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, w, h).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    const diff = document.createElement('canvas');
    diff.width = w;
    diff.height = h;
    const dg = diff.getContext('2d');
    const out = dg.createImageData(w, h);
    let total = 0, differing = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
      total += d;
      if (d > step) differing++;
      out.data[i] = d > step ? 255 : d * 3;
      out.data[i + 1] = d > step ? 0 : d * 3;
      out.data[i + 2] = d > step ? 0 : d * 3;
      out.data[i + 3] = 255;
    }
    dg.putImageData(out, 0, 0);
    return { mean: total / (w * h), share: differing / (w * h), diff: diff.toDataURL('image/png').split(',')[1] };
  }, [webPng.toString('base64'), deskPng.toString('base64'), PIXEL_STEP]);
}

module.exports = story => {
  story('same picture as the desktop', async (s, game) => {
    const scenes = [
      { name: 'home screen at frame 300', query: '', args: ['--frames', '300'], frame: 300, file: 'home-300' },
      { name: 'level 1001 at frame 240', query: 'level=1001', args: ['--level', '1001', '--frames', '240'], frame: 240,
        file: 'level-1001-240' },
    ];
    for (const scene of scenes) {
      await s.test(scene.name + ', seed 7', async () => {
        assert.ok(fs.existsSync(DESKTOP), 'the desktop program ' + DESKTOP + ' is built');
        const deskFile = path.join(game.shotsDir, 'frame-' + scene.file + '-desktop.png');
        const desk = desktopFrame(scene.args, deskFile);

        const context = await game.context('desktop', { viewport: SIZE, deviceScaleFactor: 1 });
        s.cleanup(() => context.close());
        const tab = await game.tab(context);
        await tab.open((scene.query ? scene.query + '&' : '') + 'manual=1&seed=7');
        // A step asked for before the game has started is no step. A level waits for its realm's
        // pack first: the frames that count are the scene's own, from the frame it began.
        const want = scene.query ? 'level' : 'loading';
        await until('the program ready to step', 120000, async () => {
          const v = await tab.page.evaluate(w => {
            if (!(window.Module && Module.orbelaStep && Module.orbelaState)) return null;
            const st = Module.orbelaState();
            if (st.scene !== w) Module.orbelaStep(1);
            return Module.orbelaState();
          }, want);
          return v && v.scene === want ? v : seen(v);
        });
        const st = await tab.state();
        const own = st.sceneFrames !== undefined ? st.sceneFrames : (scene.query ? 1 : st.frames);
        assert.ok(own >= 1 && own <= 5, 'the scene has run only its first frames: ' + own);
        await tab.page.evaluate(n => Module.orbelaStep(n), scene.frame - own);
        const at = await tab.state();
        assert.strictEqual(at.frames - st.frames, scene.frame - own);
        // The page's own cover has gone (it fades once the first screen is drawn).
        await until('the page\'s cover gone', 10000, async () => {
          const v = await tab.page.evaluate(() => ({ cover: document.getElementById('loading').hidden,
            sign: document.getElementById('wait').hidden, page: orbelaPage }));
          return v.cover && v.sign ? v : seen(v);
        });
        const web = await tab.page.screenshot({ clip: { x: 0, y: 0, ...SIZE } });
        fs.writeFileSync(path.join(game.shotsDir, 'frame-' + scene.file + '-web.png'), web);
        const r = await compare(tab, web, desk);
        assert.ok(!r.sizes, 'both frames are ' + SIZE.width + ' x ' + SIZE.height + ': ' + JSON.stringify(r.sizes));
        fs.writeFileSync(path.join(game.shotsDir, 'frame-' + scene.file + '-diff.png'), Buffer.from(r.diff, 'base64'));
        const figures = 'mean difference ' + r.mean.toFixed(2) + ', ' + (r.share * 100).toFixed(2) + ' % of pixels off by more than ' + PIXEL_STEP;
        console.log('     ' + scene.name + ': ' + figures);
        assert.ok(r.mean <= MAX_MEAN_DIFFERENCE && r.share <= MAX_DIFFERING_SHARE, figures);
        await context.close();
      });
    }
  });
};
