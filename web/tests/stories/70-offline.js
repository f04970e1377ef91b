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

    await s.test('a level opened from the address keeps the page\'s cover up, counting its realm\'s pack, until it plays', async () => {
      await p.home(tab);
      await until('the service worker in charge', 60000, async () => {
        const v = await tab.pageState();
        return v.offlineReady || seen(v);
      });
      // The browser itself finds the page installable: manifest, icons, service worker.
      const cdp = await tab.cdp();
      const manifest = await cdp.send('Page.getAppManifest');
      assert.deepStrictEqual(manifest.errors, [], 'the manifest reads');
      // A test context is an off-the-record profile, which no browser installs from: that one answer
      // is the context's, any other would be the page's.
      const install = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors
        .filter(e => e.errorId !== 'in-incognito');
      assert.deepStrictEqual(install, [], 'installable to a home screen: ' + JSON.stringify(install));
      const icons = await tab.page.evaluate(() => Promise.all(['icons/icon-192.png', 'icons/icon-512.png'].map(src =>
        new Promise(ok => { const i = new Image(); i.onload = () => ok([i.naturalWidth, i.naturalHeight]); i.onerror = () => ok(null); i.src = src; }))));
      assert.deepStrictEqual(icons, [[192, 192], [512, 512]]);
      // The first realm's pack is held back a moment, as on a slow line (by the server: the service
      // worker's own fetches pass no browser-side route).
      const realm = /^\/packs\/realm1-/;
      const heldBefore = game.server.counters.held || 0;
      game.server.delay(realm, 1500);
      s.cleanup(() => game.server.delay(realm, null));
      await tab.open('level=1001');
      // Opened straight from the address the level starts once its realm's pack is in: until then
      // the page's cover stays up and its bar counts that pack.
      const cover = await until('the cover counting the realm', 20000, async () => {
        const v = await tab.page.evaluate(() => ({ first: !!orbelaPage.marks.firstFrame, hidden: document.getElementById('loading').hidden,
          realm: orbelaPage.packs.realm1 && orbelaPage.packs.realm1.state, percent: Number(document.getElementById('loading').getAttribute('aria-valuenow')) }));
        return !v.first && !v.hidden && v.realm === 'loading' && v.percent > 0 ? v : seen(v);
      });
      assert.ok(cover.percent < 100, 'the bar waits for the held pack: ' + cover.percent);
      await tab.shot('desktop-realm-wait');
      await tab.waitState('level 1001 in play', st => st.scene === p.LEVEL, 60000);
      await until('the cover to go', 10000, async () => tab.page.evaluate(() => document.getElementById('loading').hidden));
      await p.assertDrawn(tab, 'level 1001');
      assert.ok((game.server.counters.held || 0) > heldBefore, 'the pack was among the answers held back');
      game.server.delay(realm, null);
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
