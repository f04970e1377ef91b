// A phone held sideways (844 x 390 at devicePixelRatio 3, touch only): the canvas takes the phone's
// pixels, a finger plays, and two fingers at once drive the two shooters of a level that has two.
'use strict';
const assert = require('assert');
const p = require('../lib/play');

const TWO_SHOOTERS = 1201;  // one shooter at each side, each half of the screen aims its own

module.exports = story => {
  story('phone', async (s, game) => {
    const context = await game.context('phone');
    s.cleanup(() => context.close());
    const tab = await game.tab(context);

    await s.test('the canvas has the phone\'s pixels and a finger takes the daily reward', async () => {
      const st = await p.home(tab);
      assert.deepStrictEqual(st.canvas, [844 * 3, 390 * 3]);
      const after = await p.takeDailyReward(tab);
      assert.ok(after.dailyTaken);
      await tab.shot('phone-home-after-reward');
    });

    await s.test('on a two-shooter level two fingers at once fire both shooters', async () => {
      await p.openLevel(tab, TWO_SHOOTERS);
      await p.waitReady(tab);
      const before = await tab.state();
      assert.strictEqual(before.shotsBy.length, 2, 'the level has two shooters');
      const left = await p.canvasPoint(tab, 0.3, 0.28);
      const right = await p.canvasPoint(tab, 0.7, 0.28);
      await tab.touch([{ ...left, id: 1 }, { ...right, id: 2 }], 'touchStart');
      await p.sleep(80);
      await tab.touch([], 'touchEnd');
      const after = await tab.waitState('both shooters fired',
        st => st.shotsBy[0] > before.shotsBy[0] && st.shotsBy[1] > before.shotsBy[1], 10000);
      assert.strictEqual(after.shots, before.shots + 2, 'one ball from each, no more');
      await tab.shot('phone-two-shooters');
    });

    await s.test('turned upright in a level, the sign covers it and the level pauses', async () => {
      assert.strictEqual((await tab.state()).paused, false);
      await tab.page.setViewportSize({ width: 390, height: 844 });
      await tab.waitState('the level paused under the sign', x => x.paused, 10000);
      assert.strictEqual(await tab.page.evaluate(() => document.getElementById('turn').hidden), false);
      await p.sleep(600);
      assert.ok((await tab.state()).paused, 'still paused');
      await tab.page.setViewportSize({ width: 844, height: 390 });
      await p.sleep(300);
      assert.strictEqual(await tab.page.evaluate(() => document.getElementById('turn').hidden), true);
    });
  });
};
