// The page's side of the game program (emcc --pre-js): the packs of runtime files, the player's
// folder in IndexedDB, the browser's back as the back key, and what the page may ask of the game.
// The page may set on Module before it loads orbela.js: canvas, fetchPack(name, url) -> Promise of
// an ArrayBuffer, profileHeldElsewhere, onPackState(name, state), onNoWebGL2, onFirstFrame, onScene.
(function () {
  const query = new URLSearchParams(location.search);
  const direct = query.has('level') || (query.get('manual') || '0') !== '0';
  const packs = {};        // name -> 'loading' | 'ready' | 'failed'
  const waiting = {};      // name -> promise of its arrival
  let index = null;
  let fontReady = false;

  function say(name, state) {
    packs[name] = state;
    if (Module.onPackState) { try { Module.onPackState(name, state); } catch (e) { console.warn(e); } }
  }

  function fetchBytes(name, url) {
    if (Module.fetchPack) return Promise.resolve(Module.fetchPack(name, url));
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      return r.arrayBuffer();
    });
  }

  // Each file of a pack into the in-memory tree under /assets.
  function unpack(name, buffer) {
    const bytes = new Uint8Array(buffer);
    index.packs[name].files.forEach(function (f) {
      const path = '/assets/' + f[0];
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes.subarray(f[1], f[1] + f[2]));
    });
  }

  function loadPack(name) {
    if (waiting[name]) return waiting[name];
    const entry = index.packs[name];
    if (!entry) return Promise.resolve();
    say(name, 'loading');
    waiting[name] = fetchBytes(name, 'packs/' + entry.file).then(function (buffer) {
      unpack(name, buffer);
      say(name, 'ready');
    }, function (err) {
      console.warn('packs: ' + name + ' did not arrive: ' + err);
      say(name, 'failed');
      delete waiting[name];  // asked again, it is fetched again
      throw err;
    });
    return waiting[name];
  }

  // The shipped Latin face, under the family name the game asks for.
  function loadFont() {
    if (fontReady || typeof FontFace === 'undefined') { fontReady = true; return Promise.resolve(); }
    let bytes;
    try { bytes = FS.readFile('/assets/fonts/DejaVuSans.ttf'); } catch (e) { fontReady = true; return Promise.resolve(); }
    const face = new FontFace('DejaVu Sans', bytes);
    return face.load().then(function (f) { document.fonts.add(f); fontReady = true; },
                            function (e) { console.warn('font: ' + e); fontReady = true; });
  }

  function loadMain() {
    return loadPack('main').then(loadFont);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // Language: ?lang=, else the browser's.
    const lang = query.get('lang') || (navigator.language || 'en').replace('-', '_');
    ENV.LANG = lang.indexOf('.') >= 0 ? lang : lang + '.UTF-8';
    // The player's folder lives in IndexedDB.
    ENV.XDG_DATA_HOME = '/save';
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('profile');
    FS.syncfs(true, function (err) {
      if (err) console.warn('profile: cannot read the saved folder: ' + err);
      else Module.orbelaProfileRead();
      removeRunDependency('profile');
    });
    // The first screen's files before the program starts; the rest behind the loading screen.
    addRunDependency('packs');
    fetch('packs/index.json', {cache: 'no-cache'}).then(function (r) { return r.json(); }).then(function (json) {
      index = json;
      Module.orbelaPacks = index;
      return loadPack('boot');
    }).then(function () {
      if (!direct) return null;
      // A level opened from the address starts at once, as the desktop's --level does.
      const level = index.levels[query.get('level') || ''] || [];
      return Promise.all([loadMain()].concat(level.map(loadPack)));
    }).then(function () {
      removeRunDependency('packs');
      if (!direct) loadMain().catch(function () {});
    }, function (err) {
      console.warn('packs: ' + err);
      if (Module.onPackState) Module.onPackState('index', 'failed');
    });
  });

  Module.orbelaStartShare = function () {
    return packs.main === 'ready' ? (fontReady ? 1 : 0.95) : 0;
  };

  Module.orbelaLevelPacksReady = function (levelId) {
    if (!index) return true;
    const need = index.levels[String(levelId)] || [];
    let ready = true;
    need.forEach(function (name) {
      if (packs[name] !== 'ready') {
        ready = false;
        loadPack(name).catch(function () {});
      }
    });
    return ready;
  };

  // The profile's folder to IndexedDB after every commit (the commits of one frame together), and at
  // once when the page is hidden or closed. The write is begun in the same turn, in one transaction:
  // FS.syncfs would first read what IndexedDB holds, and a page being closed is gone before that
  // answers, taking the last commits with it; a transaction begun before the page goes is kept.
  // What was last written is remembered, so only changed files go and removed ones are removed (a
  // journal left behind would be replayed into the next start). A second tab reads but never writes.
  let written = null;      // path -> mtime (ms) of what IndexedDB holds
  let writeQueued = false;
  Module.profileSyncs = 0;
  function localTimes(mount) {
    let set = null;
    IDBFS.getLocalSet(mount, function (err, local) { set = err ? null : local.entries; });
    const times = {};
    if (set) Object.keys(set).forEach(function (path) { times[path] = set[path].timestamp.getTime(); });
    return set ? times : null;
  }
  function saveMount() {
    return FS.lookupPath('/save').node.mount;
  }
  Module.orbelaProfileRead = function () {
    written = localTimes(saveMount());
  };
  function writeNow() {
    writeQueued = false;
    if (Module.profileHeldElsewhere || !written) return;
    const mount = saveMount();
    const db = IDBFS.dbs[mount.mountpoint];
    const now = db && localTimes(mount);
    if (!now) return;
    const puts = Object.keys(now).filter(function (path) { return written[path] !== now[path]; }).sort();
    const removes = Object.keys(written).filter(function (path) { return !(path in now); }).sort().reverse();
    if (!puts.length && !removes.length) return;
    try {
      const tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      const store = tx.objectStore(IDBFS.DB_STORE_NAME);
      puts.forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (err, entry) { if (!err) store.put(entry, path); });
      });
      removes.forEach(function (path) { store.delete(path); });
      tx.oncomplete = function () {
        puts.forEach(function (path) { written[path] = now[path]; });
        removes.forEach(function (path) { if (!(path in now)) delete written[path]; });
        Module.profileSyncs++;
      };
      tx.onerror = function (e) {
        console.warn('profile: cannot save: ' + (tx.error || e));
        e.preventDefault();
      };
      if (tx.commit) tx.commit();
    } catch (e) {
      console.warn('profile: cannot save: ' + e);
    }
  }
  Module.orbelaSyncProfile = function (now) {
    if (now) { writeNow(); return; }
    if (!writeQueued) { writeQueued = true; Promise.resolve().then(writeNow); }
  };
  document.addEventListener('visibilitychange', function () { if (document.hidden) writeNow(); });
  window.addEventListener('pagehide', writeNow);

  // The browser's back is the game's back key: one entry of our own is always on top of the history.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    // What the page may ask, once the game runs.
    Module.orbelaState = function () {
      const s = JSON.parse(UTF8ToString(Module._orbela_state()));
      s.packs = Object.assign({}, packs);
      s.profileSyncs = Module.profileSyncs;
      return s;
    };
    Module.orbelaStep = function (n) { Module._orbela_step(n || 1); };
    Module.orbelaFrameTimes = function (reset) {
      const max = 200000, p = Module._malloc(max * 4);
      const n = Module._orbela_frame_times(p, max, reset ? 1 : 0);
      const out = Array.from(HEAPF32.subarray(p >> 2, (p >> 2) + n));
      Module._free(p);
      return out;
    };
    Module.orbelaNode = function (name) {
      const s = allocateUTF8(name), box = Module._malloc(16);
      const found = Module._orbela_node(s, box);
      const r = found ? {x: HEAPF32[box >> 2], y: HEAPF32[(box >> 2) + 1], w: HEAPF32[(box >> 2) + 2], h: HEAPF32[(box >> 2) + 3]} : null;
      Module._free(s); Module._free(box);
      return r;
    };
    Module.orbelaCovered = function (covered) { Module._orbela_covered(covered ? 1 : 0); };
    history.pushState({orbela: 1}, '');
    window.addEventListener('popstate', function () {
      Module._orbela_back();
      history.pushState({orbela: 1}, '');
    });
  });

})();
