// A phone takes the page's WebGL context when memory runs short or the page is in the background,
// and gives it back later. The game asks for it back, goes on meanwhile without drawing, and once it
// is back draws the very picture a page that never lost it draws at the same frame, and plays on.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { until, seen } = require('../lib/harness');

const SIZE = { width: 1280, height: 720 };

// A page in manual stepping at the scene's first frames, the cover gone.
async function openAt(game, s, query, scene) {
  const context = await game.context('desktop', { viewport: SIZE, deviceScaleFactor: 1 });
  s.cleanup(() => context.close());
  const tab = await game.tab(context);
  await tab.open((query ? query + '&' : '') + 'manual=1&seed=7');
  await until('the program ready to step', 120000, async () => {
    const v = await tab.page.evaluate(w => {
      if (!(window.Module && Module.orbelaStep && Module.orbelaState)) return null;
      // Ten frames a call on the way: the frames that count are the scene's own.
      if (Module.orbelaState().scene !== w) Module.orbelaStep(10);
      return Module.orbelaState();
    }, scene);
    return v && v.scene === scene ? v : seen(v);
  });
  return { context, tab };
}

// Steps the scene to its frame `frame` (counted from the frame it began).
async function stepTo(tab, frame) {
  const st = await tab.state();
  assert.ok(st.sceneFrames <= frame, 'the scene is not past frame ' + frame + ': ' + st.sceneFrames);
  await tab.page.evaluate(n => Module.orbelaStep(n), frame - st.sceneFrames);
  await until('the page\'s cover gone', 10000, async () => {
    const v = await tab.page.evaluate(() => ({ cover: document.getElementById('loading').hidden,
      sign: document.getElementById('wait').hidden }));
    return v.cover && v.sign ? v : seen(v);
  });
  return tab.page.screenshot({ clip: { x: 0, y: 0, ...SIZE } });
}

// The share of pixels that differ by more than a few steps, and the mean light of the second.
async function differ(tab, a, b) {
  return tab.page.evaluate(async ([a, b]) => {
    const load = src => new Promise((ok, fail) => {
      const img = new Image();
      img.onload = () => ok(img);
      img.onerror = () => fail(new Error('undecodable picture'));
      img.src = 'data:image/png;base64,' + src;
    });
    const pixels = img => {
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const pa = pixels(await load(a)), pb = pixels(await load(b));
    let off = 0, light = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
      if (d > 8) off++;
      light += 0.299 * pb[i] + 0.587 * pb[i + 1] + 0.114 * pb[i + 2];
    }
    return { share: off / (pa.length / 4), light: light / (pa.length / 4) };
  }, [a.toString('base64'), b.toString('base64')]);
}

module.exports = story => {
  story('lost context', async (s, game) => {
    const scenes = [
      { name: 'home screen', query: '', scene: 'home', frame: 300, file: 'home' },
      { name: 'level 1001', query: 'level=1001', scene: 'level', frame: 240, file: 'level-1001' },
    ];
    for (const sc of scenes) {
      await s.test('the ' + sc.name + ' draws the same picture after the context comes back, and plays on', async () => {
        // The picture of a page that kept its context, one frame after the loss and return.
        const kept = await openAt(game, s, sc.query, sc.scene);
        const want = await stepTo(kept.tab, sc.frame + 1);
        await kept.context.close();

        const { context, tab } = await openAt(game, s, sc.query, sc.scene);
        await stepTo(tab, sc.frame - 30);
        await tab.page.evaluate(() => {
          window.orbelaLose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
          window.orbelaLose.loseContext();
        });
        await tab.waitState('the context lost', st => st.glLost, 10000);
        // Lost, the game goes on: these frames draw nothing and count.
        const lost = await tab.state();
        await tab.page.evaluate(() => Module.orbelaStep(29));
        assert.strictEqual((await tab.state()).frames, lost.frames + 29);
        await tab.page.evaluate(() => window.orbelaLose.restoreContext());
        await tab.waitState('the context back', st => !st.glLost && st.contextRestores === 1, 10000);
        const got = await stepTo(tab, sc.frame + 1);
        fs.writeFileSync(path.join(game.shotsDir, 'context-' + sc.file + '-after.png'), got);
        const same = await differ(tab, want, got);
        const figures = (same.share * 100).toFixed(3) + ' % of pixels differ, mean light ' + same.light.toFixed(1);
        console.log('     ' + sc.name + ' after the context came back: ' + figures);
        assert.ok(same.light > 20, 'a picture, not a blank canvas: ' + figures);
        assert.ok(same.share <= 0.001, 'the same picture as a page that kept its context: ' + figures);
        // And on: later frames draw what the game does.
        await tab.page.evaluate(() => Module.orbelaStep(60));
        const later = await tab.page.screenshot({ clip: { x: 0, y: 0, ...SIZE } });
        const moved = await differ(tab, got, later);
        assert.ok(moved.light > 20, 'still drawn 60 frames on');
        if (sc.scene === 'level') assert.ok(moved.share > 0, 'the level moves on after the context came back');
        await context.close();
      });
    }
  });
};
