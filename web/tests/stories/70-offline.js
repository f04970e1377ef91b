// After a first visit the game is kept by the service worker: with the server gone the page
// reloads, reaches the home screen and plays a level whose realm was opened before. A realm's pack
// on its way shows the corner sign.
'use strict';
const assert = require('assert');
const p = require('../lib/play');
const { until, seen } = require('../lib/harness');

module.exports = story => {
  story('offline', async (s, game) => {
    const context = await game.context('desktop');
    s.cleanup(() => context.close());
    const tab = await game.tab(context);

    await s.test('a realm\'s pack on its way shows the small wait sign, gone once the level plays', async () => {
      await p.home(tab);
      await until('the service worker in charge', 60000, async () => {
        const v = await tab.pageState();
        return v.offlineReady || seen(v);
      });
      // The first realm's pack is held back a moment, as on a slow line.
      let held = 0;
      await context.route(/\/packs\/realm1\./, async route => {
        held++;
        await p.sleep(1500);
        await route.continue();
      });
      await tab.open('level=1001');
      const sign = await until('the wait sign', 20000, async () => {
        const v = await tab.page.evaluate(() => ({ shown: !document.getElementById('wait').hidden,
          text: document.getElementById('wait').innerText }));
        return v.shown ? v : seen(v);
      });
      assert.ok(/\d+%/.test(sign.text), 'it counts: ' + sign.text);
      await tab.shot('desktop-realm-wait');
      await tab.waitState('level 1001 in play', st => st.scene === p.LEVEL, 60000);
      await until('the sign to go', 10000, async () => tab.page.evaluate(() => document.getElementById('wait').hidden));
      assert.ok(held >= 1, 'the pack came through the held route');
      await context.unroute(/\/packs\/realm1\./);
    });

    await s.test('with the server stopped the page reloads and plays (service worker)', async () => {
      await tab.waitFrames(30);
      await game.server.stop();
      try {
        await tab.page.reload({ waitUntil: 'load' });
        await tab.waitState('level 1001 in play offline', st => st.scene === p.LEVEL && st.level === 1001, 120000);
        await p.waitReady(tab);
        const shots = (await tab.state()).shots;
        const aim = await p.canvasPoint(tab, 0.3, 0.3);
        await tab.tap(aim.x, aim.y);
        await tab.waitState('a shot fired offline', st => st.shots > shots, 10000);
        await p.assertDrawn(tab, 'level 1001 offline');
        await tab.open('');
        await tab.waitScene(p.HOME, 120000);
        await p.assertDrawn(tab, 'the home screen offline');
        await tab.shot('desktop-home-offline');
      } finally {
        await game.server.restart();
      }
    });
  });
};
