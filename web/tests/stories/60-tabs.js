// Two tabs on one profile: the first writes it; the second plays, says it cannot save, and whatever
// it does never reaches the saved profile.
'use strict';
const assert = require('assert');
const p = require('../lib/play');

module.exports = story => {
  story('two tabs', async (s, game) => {
    const context = await game.context('desktop');
    s.cleanup(() => context.close());
    const first = await game.tab(context);
    let start;

    await s.test('a second tab of the same profile knows the first holds it', async () => {
      start = await p.home(first);
      await first.waitState('the daily reward offered', st => st.popup === 'SignDialog', 30000);
      const second = await game.tab(context);
      s.cleanup(() => second.page.close().catch(() => {}));
      const other = await p.home(second);
      assert.strictEqual(other.heldElsewhere, true, 'the second tab does not write');
      assert.strictEqual((await first.state()).heldElsewhere, false, 'the first still does');
      assert.strictEqual((await second.pageState()).heldElsewhere, true);
      // The second tab takes the daily reward: its own game shows it...
      const taken = await p.takeDailyReward(second);
      assert.ok(taken.gold > other.gold);
      await p.sleep(500);
      await second.shot('second-tab-not-saving');
      await second.page.close();
    });

    await s.test('the second tab\'s play never overwrites the first\'s profile', async () => {
      await first.page.reload({ waitUntil: 'load' });
      const back = await first.waitScene(p.HOME, 120000);
      assert.strictEqual(back.gold, start.gold, 'the gold the second tab took is not in the profile');
      await first.waitState('the reward offered again', st => st.popup === 'SignDialog' && !st.dailyTaken, 30000);
      assert.strictEqual(back.heldElsewhere, false, 'the reloaded first tab writes again');
      // ...and what the first tab does is kept: the check above is not kept-nothing-at-all.
      const taken = await p.takeDailyReward(first);
      await first.page.reload({ waitUntil: 'load' });
      const kept = await first.waitScene(p.HOME, 120000);
      assert.strictEqual(kept.gold, taken.gold, 'the first tab\'s reward is kept');
    });
  });
};
