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

  // The profile's folder to IndexedDB after every commit, at once: a reload or a closed tab a moment
  // after a purchase must find it. Commits made while a copy runs go with the next one. A second tab
  // of the game reads but never writes.
  let syncing = false, again = false;
  Module.profileSyncs = 0;
  function syncNow() {
    if (Module.profileHeldElsewhere) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      Module.profileSyncs++;
      if (err) console.warn('profile: cannot save: ' + err);
      if (again) { again = false; syncNow(); }
    });
  }
  Module.orbelaSyncProfile = function () { syncNow(); };
  document.addEventListener('visibilitychange', function () { if (document.hidden) syncNow(); });
  window.addEventListener('pagehide', syncNow);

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
    Module.orbelaOpenLevel = function (id) { return !!Module._orbela_open_level(id); };
    history.pushState({orbela: 1}, '');
    window.addEventListener('popstate', function () {
      Module._orbela_back();
      history.pushState({orbela: 1}, '');
    });
  });

})();
