// The loopback server the tests and scripts/web.sh use: the types a browser insists on, gzip that
// unpacks to the same bytes, a 304 for what it already has, and nothing from outside its folder.
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.get(url, { headers }, res => {
      const chunks = [];
      res.on('data', c => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.setTimeout(10000, () => req.destroy(new Error('no answer from ' + url)));
    req.on('error', reject);
  });
}

module.exports = story => {
  story('server', async (s, game) => {
    const site = game.site;
    const base = game.url;

    await s.test('the program and the page come with the types a browser needs', async () => {
      for (const [file, type] of [['orbela.wasm', 'application/wasm'], ['orbela.js', 'text/javascript'],
        ['index.html', 'text/html'], ['manifest.webmanifest', 'application/manifest+json'], ['sw.js', 'text/javascript'],
        ['packs/index.json', 'application/json']]) {
        const r = await get(base + file);
        assert.strictEqual(r.status, 200, file);
        assert.ok(r.headers['content-type'].startsWith(type), file + ': ' + r.headers['content-type']);
      }
      const r = await get(base);
      assert.strictEqual(r.status, 200, 'the folder gives its index.html');
      assert.deepStrictEqual(r.body, fs.readFileSync(path.join(site, 'index.html')));
    });

    await s.test('gzip unpacks to the file\'s own bytes, and a known copy gets a 304', async () => {
      const raw = fs.readFileSync(path.join(site, 'orbela.wasm'));
      const r = await get(base + 'orbela.wasm', { 'Accept-Encoding': 'gzip' });
      assert.strictEqual(r.headers['content-encoding'], 'gzip');
      assert.ok(r.body.length < raw.length, 'smaller on the wire');
      assert.ok(zlib.gunzipSync(r.body).equals(raw), 'the same bytes once unpacked');
      const again = await get(base + 'orbela.wasm', { 'If-None-Match': r.headers.etag });
      assert.strictEqual(again.status, 304);
      const png = await get(base + 'icons/icon-192.png', { 'Accept-Encoding': 'gzip' });
      assert.strictEqual(png.headers['content-encoding'], undefined, 'a PNG is sent as it is');
    });

    await s.test('nothing outside the served folder, and no file that is not there', async () => {
      // A file beside the served folder, asked for by every spelling of "up one".
      const parent = path.dirname(site);
      const outside = fs.readdirSync(parent).find(f => fs.statSync(path.join(parent, f)).isFile());
      assert.ok(outside, 'a file beside ' + site);
      for (const up of ['..%2f', '%2e%2e/', '%2e%2e%2f', 'packs/..%2f..%2f', '..%5c']) {
        const r = await get(base + up + encodeURIComponent(outside));
        assert.ok(r.status === 403 || r.status === 404, up + outside + ' gave ' + r.status);
        assert.ok(!r.body.equals(fs.readFileSync(path.join(parent, outside))), up + outside + ' came out');
      }
      assert.strictEqual((await get(base + 'no-such-file.js')).status, 404);
      assert.strictEqual((await get(base + 'packs')).status, 404, 'a folder is no file');
    });
  });
};
