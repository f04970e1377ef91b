// Steps of play the stories share: getting past the loading screen, the daily reward, into a level.
'use strict';
const assert = require('assert');
const { until, seen, sleep } = require('./harness');

const HOME = 'home';
const LEVELS = 'levelselect';
const LEVEL = 'level';

// Headless Chromium never hides a page by itself: the page is told it is hidden (or shown again)
// the way a browser tells it, through visibilityState and a visibilitychange event.
async function setHidden(tab, hidden) {
  await tab.page.evaluate(h => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The canvas is never all black once the game draws.
async function assertDrawn(tab, what) {
  const stats = await tab.canvasStats();
  assert.ok(stats.darkShare < 0.6 && stats.meanLight > 25,
    what + ' is drawn, not black: ' + JSON.stringify(stats));
  return stats;
}

async function home(tab, query = '') {
  await tab.open(query);
  return tab.waitScene(HOME, 120000);
}

// Takes the daily reward if it is offered; returns the state after.
async function takeDailyReward(tab) {
  const before = await tab.waitState('the daily reward offered', s => s.popup === 'SignDialog', 30000);
  return tab.tapFor('btn_get', 'the reward taken', s => s.dailyTaken && s.gold > before.gold && s.popup !== 'SignDialog', 30000);
}

// A level straight from the address, as the desktop's --level does.
async function openLevel(tab, id, extra = '') {
  await tab.open('level=' + id + (extra ? '&' + extra : ''));
  const s = await tab.waitState('level ' + id + ' in play', st => st.scene === LEVEL && st.level === id, 120000);
  return s;
}

// Waits until a shooter holds a ball to fire: the chains have rolled in.
async function waitReady(tab) {
  await tab.waitFrames(150, 60000);
}

// A point of the canvas given as shares of its width and height, in CSS pixels of the page.
async function canvasPoint(tab, fx, fy) {
  const r = await tab.page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { x: b.x, y: b.y, w: b.width, h: b.height };
  });
  return { x: r.x + r.w * fx, y: r.y + r.h * fy };
}

module.exports = { HOME, LEVELS, LEVEL, setHidden, assertDrawn, home, takeDailyReward, openLevel, waitReady, canvasPoint, until, seen, sleep };
