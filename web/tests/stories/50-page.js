// The page as a frame for the game: the canvas's pixels follow devicePixelRatio, the page never
// scrolls, a portrait phone shows the sign in the player's language, a browser without WebGL2 gets a
// message instead of a blank page, and phones get the fullscreen button.
'use strict';
const assert = require('assert');
const { until, seen } = require('../lib/harness');

module.exports = story => {
  story('page', async (s, game) => {
    await s.test('with devicePixelRatio 2 the canvas has twice the pixels, and the page never scrolls', async () => {
      const context = await game.context('desktop', { viewport: { width: 800, height: 450 }, deviceScaleFactor: 2 });
      s.cleanup(() => context.close());
      const tab = await game.tab(context);
      await tab.open('');
      const state = await tab.waitState('a drawn frame at 1600 x 900', st => st.frames > 2 &&
        st.canvas && st.canvas[0] === 1600 && st.canvas[1] === 900, 90000);
      assert.deepStrictEqual(state.canvas, [1600, 900]);
      const css = await tab.page.evaluate(() => {
        const c = document.getElementById('canvas').getBoundingClientRect();
        const e = document.scrollingElement;
        return { w: c.width, h: c.height, scrollW: e.scrollWidth, scrollH: e.scrollHeight, clientW: e.clientWidth,
          clientH: e.clientHeight, overflow: getComputedStyle(document.body).overflow,
          touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
          select: getComputedStyle(document.body).userSelect };
      });
      assert.deepStrictEqual([css.w, css.h], [800, 450], 'the canvas fills the window');
      assert.ok(css.scrollW <= css.clientW && css.scrollH <= css.clientH, 'nothing to scroll: ' + JSON.stringify(css));
      assert.strictEqual(css.overflow, 'hidden');
      assert.strictEqual(css.touchAction, 'none', 'no double-tap zoom or pinch on the canvas');
      assert.strictEqual(css.select, 'none', 'a long press selects nothing');
      // A window made smaller gives a smaller backing store on the next frame.
      await tab.page.setViewportSize({ width: 640, height: 360 });
      await tab.waitState('the canvas at 1280 x 720 after the resize', st => st.canvas[0] === 1280 && st.canvas[1] === 720);
      const menu = await tab.page.evaluate(() => {
        const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        return document.getElementById('canvas').dispatchEvent(e);
      });
      assert.strictEqual(menu, false, 'the context menu is refused');
      await context.close();
    });

    for (const [lang, words] of [['en', 'Turn your phone'], ['zh_CN', '请把手机横过来']]) {
      await s.test('a phone held upright shows the sign to turn it (' + lang + '), and it goes when turned', async () => {
        const context = await game.context('phonePortrait');
        s.cleanup(() => context.close());
        const tab = await game.tab(context);
        await tab.open('lang=' + lang);
        const sign = await until('the portrait sign', 30000, async () => {
          const v = await tab.page.evaluate(() => {
            const t = document.getElementById('turn');
            const r = t.getBoundingClientRect();
            return { shown: !t.hidden && r.width > 0, text: t.innerText, w: r.width, h: r.height };
          });
          return v.shown ? v : seen(v);
        });
        assert.ok(sign.text.includes(words), 'the sign says "' + words + '": ' + sign.text);
        assert.deepStrictEqual([sign.w, sign.h], [390, 844], 'it covers the whole screen');
        await tab.shot('portrait-sign-' + lang);
        await tab.page.setViewportSize({ width: 844, height: 390 });
        await until('the sign to go in landscape', 10000, async () =>
          tab.page.evaluate(() => document.getElementById('turn').hidden));
        await context.close();
      });
    }

    await s.test('without WebGL2 the page says so instead of staying blank', async () => {
      const context = await game.context('desktop');
      s.cleanup(() => context.close());
      await context.addInitScript(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
        };
      });
      const tab = await game.tab(context);
      await tab.open('');
      const shown = await until('the WebGL2 message', 20000, async () => {
        const v = await tab.page.evaluate(() => ({
          problem: window.orbelaPage && orbelaPage.problem,
          text: document.getElementById('problem').innerText,
          hidden: document.getElementById('problem').hidden,
          program: !!document.querySelector('script[src="orbela.js"]'),
        }));
        return v.problem ? v : seen(v);
      });
      assert.strictEqual(shown.problem, 'nogl');
      assert.ok(!shown.hidden && /WebGL 2/.test(shown.text), shown.text);
      assert.strictEqual(shown.program, false, 'the program is not even fetched');
      await tab.shot('no-webgl2');
      await context.close();
    });

    await s.test('a phone gets the fullscreen button and a desktop does not', async () => {
      const phone = await game.context('phone');
      s.cleanup(() => phone.close());
      const tab = await game.tab(phone);
      await tab.open('');
      await tab.waitState('the first frames', st => st.frames > 2, 90000);
      const button = await tab.page.evaluate(() => {
        const b = document.getElementById('fullscreen');
        const r = b.getBoundingClientRect();
        return { hidden: b.hidden, w: r.width, h: r.height, x: r.x, y: r.y };
      });
      assert.strictEqual(button.hidden, false, 'shown on a phone');
      assert.ok(button.w >= 36 && button.h >= 36, 'big enough for a finger: ' + JSON.stringify(button));
      await tab.page.tap('#fullscreen');
      await until('fullscreen', 10000, async () => tab.page.evaluate(() => !!document.fullscreenElement));
      await until('the button to go in fullscreen', 10000, async () =>
        tab.page.evaluate(() => document.getElementById('fullscreen').hidden));
      await phone.close();

      const desktop = await game.context('desktop');
      s.cleanup(() => desktop.close());
      const dtab = await game.tab(desktop);
      await dtab.open('');
      await dtab.waitState('the first frames', st => st.frames > 2, 90000);
      assert.strictEqual(await dtab.page.evaluate(() => document.getElementById('fullscreen').hidden), true);
      await desktop.close();
    });
  });
};
