// What every browser test shares: the machine's own Chromium driven by playwright-core, the site
// served on the loopback, contexts shaped like a phone or a desktop, and waits that always end.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const serve = require('../../page/serve.js');

const REPO = path.resolve(__dirname, '..', '..', '..');

// Chromium from a setting, else from PATH; never a download of its own.
function findChromium() {
  if (process.env.ORBELA_CHROMIUM) return process.env.ORBELA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      const found = execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch (e) { /* not this one */ }
  }
  return null;
}

// WebGL2 on the CPU (no GPU here or in CI), and no traffic off the machine.
const CHROMIUM_ARGS = [
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  '--disable-features=Translate,MediaRouter,OptimizationHints',
  '--autoplay-policy=no-user-gesture-required',
];

async function launch() {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no chromium on PATH (scripts/web-deps.sh installs it; ORBELA_CHROMIUM names another)');
  // playwright starts it on a fresh temporary profile folder of its own.
  return chromium.launch({ executablePath, headless: true, args: CHROMIUM_ARGS, timeout: 60000 });
}

// Shapes the tests play at.
const SHAPES = {
  desktop: { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 },
  phone: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
  phonePortrait: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
};

class Timeout extends Error {}

// Polls fn (in node) until it returns something truthy; throws after ms with what it saw last.
async function until(what, ms, fn) {
  const deadline = Date.now() + ms;
  let last;
  for (;;) {
    try {
      last = await fn();
      if (last && !(last instanceof Seen)) return last;
    } catch (e) {
      last = 'error: ' + e.message;
    }
    if (Date.now() > deadline) {
      const seen = last instanceof Seen ? last.value : last;
      throw new Timeout('timed out after ' + ms + ' ms waiting for ' + what + '; last seen: ' + show(seen));
    }
    await sleep(100);
  }
}
// A falsy answer that still says what it saw, for the time-out's message.
class Seen {
  constructor(value) { this.value = value; }
}
function seen(value) { return new Seen(value); }
function show(v) {
  if (v === undefined) return 'nothing';
  const s = typeof v === 'string' ? v : JSON.stringify(v);
  return s && s.length > 400 ? s.slice(0, 400) + '…' : s;
}
function sleep(ms) { return new Promise(r => setTimeout(r, ms)); }

class Tab {
  constructor(game, page) {
    this.game = game;
    this.page = page;
    this.logs = [];
    page.on('console', m => this.logs.push(m.type() + ': ' + m.text()));
    page.on('pageerror', e => this.logs.push('pageerror: ' + e.message));
    page.setDefaultTimeout(30000);
    page.setDefaultNavigationTimeout(60000);
  }

  url(query) { return this.game.url + 'index.html' + (query ? '?' + query : ''); }
  async open(query) {
    await this.page.goto(this.url(query), { waitUntil: 'load' });
  }

  // The program's own answer, or null before it runs.
  state() {
    return this.page.evaluate(() => (window.Module && typeof Module.orbelaState === 'function') ? Module.orbelaState() : null);
  }
  pageState() { return this.page.evaluate(() => window.orbelaPage || null); }

  async waitState(what, pred, ms = 60000) {
    return until(what, ms, async () => {
      const s = await this.state();
      return s && pred(s) ? s : seen(s);
    });
  }
  waitScene(name, ms = 90000) { return this.waitState('the scene ' + name, s => s.scene === name, ms); }
  async waitFrames(n, ms = 60000) {
    const start = (await this.state() || { frames: 0 }).frames;
    return this.waitState((n) + ' more frames', s => s.frames >= start + n, ms);
  }

  // The box of a node the game names, in CSS pixels of the page; null while it is not shown.
  node(name) {
    return this.page.evaluate(n => (window.Module && Module.orbelaNode) ? Module.orbelaNode(n) : null, name);
  }
  // Waits until the node is shown and stands still (a popup scales in, a list scrolls).
  async waitNode(name, ms = 30000) {
    let last = null;
    return until('the node "' + name + '" shown and still', ms, async () => {
      const box = await this.node(name);
      const still = box && last && ['x', 'y', 'w', 'h'].every(k => Math.abs(box[k] - last[k]) < 0.5);
      last = box;
      if (still) return box;
      await sleep(120);
      return seen(box || await this.state());
    });
  }
  // Taps the middle of a node: with a finger where the context has touch, else with the mouse.
  async tapNode(name, ms = 30000) {
    const box = await this.waitNode(name, ms);
    await this.tap(box.x + box.w / 2, box.y + box.h / 2);
    return box;
  }
  // Taps a node until the game shows that it took the tap (a screen may let no tap through while
  // a reward flies into the header); returns the state that shows it.
  async tapFor(name, what, pred, ms = 30000) {
    const deadline = Date.now() + ms;
    for (;;) {
      await this.tapNode(name, Math.max(1000, deadline - Date.now()));
      try {
        return await this.waitState(what, pred, Math.min(2000, Math.max(500, deadline - Date.now())));
      } catch (e) {
        if (Date.now() > deadline) throw e;
      }
    }
  }
  async tap(x, y) {
    if (this.hasTouch) {
      await this.touch([{ x, y }], 'touchStart');
      await sleep(60);
      await this.touch([], 'touchEnd');
    } else {
      await this.page.mouse.move(x, y);
      await this.page.mouse.down();
      await sleep(60);
      await this.page.mouse.up();
    }
  }
  async cdp() {
    if (!this._cdp) this._cdp = await this.page.context().newCDPSession(this.page);
    return this._cdp;
  }
  // Raw touch points, several at once.
  async touch(points, type) {
    const session = await this.cdp();
    await session.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id === undefined ? i : p.id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  // The canvas as the player sees it: its backing store read after a drawn frame.
  async canvasStats() {
    return this.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const probe = document.createElement('canvas');
      const w = 160, h = Math.max(1, Math.round(160 * c.height / Math.max(1, c.width)));
      probe.width = w;
      probe.height = h;
      const g = probe.getContext('2d');
      g.drawImage(c, 0, 0, w, h);
      const d = g.getImageData(0, 0, w, h).data;
      let dark = 0, sum = 0;
      for (let i = 0; i < d.length; i += 4) {
        const l = 0.299 * d[i] + 0.587 * d[i + 1] + 0.114 * d[i + 2];
        sum += l;
        if (l < 12) dark++;
      }
      return { width: c.width, height: c.height, darkShare: dark / (w * h), meanLight: sum / (w * h) };
    });
  }

  async shot(name) {
    const file = path.join(this.game.shotsDir, name + '.png');
    await this.page.screenshot({ path: file });
    return file;
  }
}

class Game {
  constructor(browser, server, options) {
    this.browser = browser;
    this.server = server;
    this.url = server.url;
    this.shotsDir = options.shotsDir;
    this.site = options.site;
    this.touch = false;
  }
  // A context is a browser profile of its own: its own IndexedDB, service worker and locks.
  async context(shape = 'desktop', extra = {}) {
    const options = Object.assign({}, SHAPES[shape], extra);
    const context = await this.browser.newContext(options);
    context.setDefaultTimeout(30000);
    context.orbelaTouch = !!options.hasTouch;
    return context;
  }
  async tab(context) {
    const tab = new Tab(this, await context.newPage());
    tab.hasTouch = context.orbelaTouch;
    if (this.openTabs) this.openTabs.push(tab);
    return tab;
  }
}

module.exports = { REPO, findChromium, launch, serve, SHAPES, until, seen, sleep, Game, Tab, Timeout, CHROMIUM_ARGS };
