// A new player on a desktop browser: the loading screen, the home screen's daily reward, the
// level select, a level and its pause; the profile kept across reloads.
'use strict';
const assert = require('assert');
const p = require('../lib/play');

module.exports = story => {
  story('home', async (s, game) => {
    const context = await game.context('desktop');
    s.cleanup(() => context.close());
    const tab = await game.tab(context);
    let afterReward;

    await s.test('the loading screen draws, then the home screen offers the daily reward', async () => {
      await tab.open('');
      // The first frames are the loading screen's: its pixels are not black.
      const loading = await tab.waitState('the loading screen drawn', st => st.drawn > 0 && st.frames >= 2, 90000);
      assert.notStrictEqual(loading.scene, p.HOME, 'the loading screen comes before the home screen');
      await p.assertDrawn(tab, 'the loading screen');
      await tab.shot('desktop-loading');
      await tab.waitScene(p.HOME, 120000);
      const offered = await tab.waitState('the daily reward popup', st => st.popup === 'SignDialog', 30000);
      assert.strictEqual(offered.dailyTaken, false);
      await p.sleep(400);  // its opening scale
      await p.assertDrawn(tab, 'the home screen');
      await tab.shot('desktop-home-reward');
    });

    await s.test('taking the daily reward raises the gold', async () => {
      const before = await tab.state();
      afterReward = await p.takeDailyReward(tab);
      assert.ok(afterReward.gold > before.gold, 'gold ' + before.gold + ' -> ' + afterReward.gold);
      await tab.shot('desktop-home-after-reward');
    });

    await s.test('the browser\'s back closes a popup and stays on the home screen', async () => {
      await tab.tapFor('music', 'the settings popup', st => st.popup === 'SettingLayer', 20000);  // the settings button
      const address = tab.page.url();
      await tab.page.goBack({ waitUntil: 'commit', timeout: 10000 }).catch(() => {});
      await tab.waitState('the popup closed by the back', st => st.popup !== 'SettingLayer', 20000);
      const st = await tab.state();
      assert.strictEqual(st.scene, p.HOME);
      assert.strictEqual(tab.page.url(), address, 'the page itself did not go back');
    });

    await s.test('Play leads to the level select, and back leads home again', async () => {
      await tab.tapFor('start', 'the scene ' + p.LEVELS, st => st.scene === p.LEVELS, 60000);
      await p.sleep(500);
      await p.assertDrawn(tab, 'the level select');
      await tab.shot('desktop-level-select');
      await tab.page.goBack({ waitUntil: 'commit', timeout: 10000 }).catch(() => {});
      await tab.waitScene(p.HOME, 30000);
      await tab.tapFor('start', 'the scene ' + p.LEVELS, st => st.scene === p.LEVELS, 60000);
    });

    let livesBefore;
    await s.test('a level opens from the level select and a tap fires a ball', async () => {
      livesBefore = (await tab.state()).lives;
      // The realm's pack is held back a moment, as on a slow line: the corner sign shows meanwhile.
      const realm = /^\/packs\/realm1-/;
      game.server.delay(realm, 1500);
      s.cleanup(() => game.server.delay(realm, null));
      await tab.tapNode('button#1001');
      const sign = await p.until('the wait sign', 20000, async () => {
        const v = await tab.page.evaluate(() => ({ shown: !document.getElementById('wait').hidden,
          text: document.getElementById('wait').innerText }));
        return v.shown ? v : p.seen(v);
      });
      assert.ok(/realm \d+%/.test(sign.text), 'it counts: ' + sign.text);
      await tab.shot('desktop-realm-wait-sign');
      game.server.delay(realm, null);
      const level = await tab.waitState('level 1001 in play', st => st.scene === p.LEVEL && st.level === 1001, 90000);
      await p.waitReady(tab);
      await p.assertDrawn(tab, 'level 1001');
      assert.strictEqual(await tab.page.evaluate(() => document.getElementById('wait').hidden), true, 'the sign went');
      const shots = (await tab.state()).shots;
      const aim = await p.canvasPoint(tab, 0.3, 0.3);
      await tab.tap(aim.x, aim.y);
      await tab.waitState('a shot fired', st => st.shots > shots, 10000);
      assert.ok(level.lives <= livesBefore);
      await tab.shot('desktop-level-1001-shot');
    });

    await s.test('a hidden page pauses the level and shows the pause overlay', async () => {
      const before = await tab.state();
      assert.strictEqual(before.paused, false);
      await p.setHidden(tab, true);
      await p.sleep(300);
      await p.setHidden(tab, false);
      const st = await tab.waitState('the level paused', x => x.paused, 10000);
      await tab.waitNode('continue', 10000);
      await p.sleep(500);
      assert.ok((await tab.state()).paused, 'it stays paused until the player continues');
      await tab.shot('desktop-level-paused');
      // A tap on the field beside the overlay fires nothing while paused.
      const aside = await p.canvasPoint(tab, 0.1, 0.85);
      await tab.tap(aside.x, aside.y);
      await p.sleep(300);
      const later = await tab.state();
      assert.strictEqual(later.shots, st.shots, 'no ball fired under the pause overlay');
      assert.ok(later.paused);
    });

    await s.test('a reload right after buying lives keeps them', async () => {
      // Out through the pause overlay's button to the level select the level came from, home by the
      // browser's back, then the hearts open the shop.
      await tab.tapFor('appwall', 'the scene ' + p.LEVELS, st => st.scene === p.LEVELS, 60000);
      await tab.page.goBack({ waitUntil: 'commit', timeout: 10000 }).catch(() => {});
      await tab.waitScene(p.HOME, 30000);
      const before = await tab.state();
      await tab.tapFor('love', 'the shop', st => st.popup === 'BuyDialog', 20000);
      const bought = await tab.tapFor('btn_buy', 'lives bought', st => st.lives > before.lives, 20000);
      assert.ok(bought.gold < before.gold, 'the lives cost gold');
      await tab.page.reload({ waitUntil: 'load' });
      const back = await tab.waitScene(p.HOME, 120000);
      assert.strictEqual(back.lives, bought.lives, 'the lives bought are still there');
      assert.strictEqual(back.gold, bought.gold, 'and so is the gold paid');
    });
    await s.test('the same reload keeps the taken daily reward (the gold it paid is in the figure above)', async () => {
      // Past the moment the popup would open on a new day.
      await tab.waitFrames(90);
      const st = await tab.state();
      assert.ok(afterReward.dailyTaken);
      assert.strictEqual(st.dailyTaken, true, 'the reward stays taken');
      assert.notStrictEqual(st.popup, 'SignDialog', 'and is not offered again');
      assert.strictEqual(st.heldElsewhere, false, 'this tab writes the profile');
    });
  });
};
