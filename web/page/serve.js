#!/usr/bin/env node
// A small static server for the web build on the loopback: the right types (.wasm must be
// application/wasm for streaming compilation), gzip when the browser asks for it, revalidation by
// ETag so a reload costs a 304, and nothing outside the served folder.
//   node web/page/serve.js DIR [PORT]     prints one line "http://127.0.0.1:PORT/" when listening
// Tests require() it: start(dir, {port}) -> {url, server, stop(), counters}.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
};
// Already compressed: gzip would only cost time.
const STORED = new Set(['.png', '.jpg', '.mp3', '.ico']);

function start(root, options = {}) {
  root = path.resolve(root);
  const counters = { requests: 0, bytesSent: 0, byPath: {} };
  const gzipCache = new Map();  // path -> {mtimeMs, size, body}
  const delays = [];  // [pattern, ms]: tests hold some answers back, as a slow line would

  function gzipped(file, stat, data) {
    const hit = gzipCache.get(file);
    if (hit && hit.mtimeMs === stat.mtimeMs && hit.size === stat.size) return hit.body;
    const body = zlib.gzipSync(data, { level: 6 });
    gzipCache.set(file, { mtimeMs: stat.mtimeMs, size: stat.size, body });
    return body;
  }

  const server = http.createServer((req, res) => {
    counters.requests++;
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' });
      return res.end();
    }
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400);
      return res.end();
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, rel);
    // path.join has already folded any "..": what is left must still lie inside the root.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403);
      return res.end();
    }
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' });
        return res.end('not found\n');
      }
      const ext = path.extname(file).toLowerCase();
      const etag = '"' + stat.size.toString(16) + '-' + Math.floor(stat.mtimeMs).toString(16) + '"';
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: etag,
        Vary: 'Accept-Encoding',
      };
      if (ext === '.js' && path.basename(file) === 'sw.js') headers['Service-Worker-Allowed'] = '/';
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers);
        return res.end();
      }
      fs.readFile(file, (err2, data) => {
        if (err2) {
          res.writeHead(500);
          return res.end();
        }
        let body = data;
        if (!STORED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '') && data.length > 256) {
          body = gzipped(file, stat, data);
          headers['Content-Encoding'] = 'gzip';
        }
        headers['Content-Length'] = body.length;
        const send = () => {
          res.writeHead(200, headers);
          if (req.method === 'HEAD') return res.end();
          counters.bytesSent += body.length;
          counters.byPath[rel] = (counters.byPath[rel] || 0) + body.length;
          res.end(body);
        };
        const held = delays.find(([pattern]) => pattern.test(rel));
        if (held) {
          counters.held = (counters.held || 0) + 1;
          setTimeout(send, held[1]);
        } else {
          send();
        }
      });
    });
  });

  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(options.port || 0, '127.0.0.1', () => {
      const url = 'http://127.0.0.1:' + server.address().port + '/';
      resolve({
        url,
        server,
        counters,
        resetCounters() {
          counters.requests = 0;
          counters.bytesSent = 0;
          counters.byPath = {};
        },
        // Answers for paths matching the pattern wait ms first (null ms: no more waiting).
        delay(pattern, ms) {
          for (let i = delays.length - 1; i >= 0; i--) if (String(delays[i][0]) === String(pattern)) delays.splice(i, 1);
          if (ms) delays.push([pattern, ms]);
        },
        // Listens again on the same port, after stop().
        restart() {
          return new Promise((done, fail) => {
            server.once('error', fail);
            server.listen(Number(url.split(':')[2].replace('/', '')), '127.0.0.1', () => done());
          });
        },
        // Stops listening and drops the open keep-alive connections, as a server that went away.
        stop() {
          return new Promise(done => {
            server.close(() => done());
            server.closeAllConnections();
          });
        },
      });
    });
  });
}

module.exports = { start, TYPES };

if (require.main === module) {
  const dir = process.argv[2];
  const port = Number(process.argv[3] || 8080);
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('usage: node serve.js DIR [PORT]   (DIR holds index.html)');
    process.exit(2);
  }
  start(dir, { port }).then(s => console.log(s.url), e => {
    console.error('serve.js: ' + e.message);
    process.exit(1);
  });
}
