// The page around the game: it checks that the browser can draw the game, takes the profile for
// this tab, fetches the program and the first asset pack behind a progress bar, then starts the
// program (orbela.js) and stays out of its way: a sign in portrait, a fullscreen button on phones,
// a small sign while a realm's pictures are on their way, a message instead of a blank page when
// something is missing. Everything the tests read is on window.orbelaPage.
(function () {
  'use strict';

  var params = new URLSearchParams(location.search);
  var page = (window.orbelaPage = {
    marks: {},          // ms since the navigation started: wasm, boot, runtime, firstFrame, home, ...
    packs: {},          // name -> {state, loaded, total, ms}
    heldElsewhere: false,
    offlineReady: false,
    scene: '',
    problem: '',        // the key of the message shown instead of the game, if any
    lang: 'en',
  });
  function mark(name) {
    if (!(name in page.marks)) page.marks[name] = Math.round(performance.now());
  }
  function $(id) {
    return document.getElementById(id);
  }

  // --- texts ------------------------------------------------------------------------------------
  page.lang = (function () {
    var want = (params.get('lang') || navigator.language || 'en').replace(/-/g, '_');
    if (/^zh_(TW|HK|MO|Hant)/i.test(want)) return 'zh_TW';
    if (/^zh/i.test(want)) return 'zh_CN';
    return 'en';
  })();
  var TEXTS = {
    en: {
      loading: 'Loading…',
      turn: 'Turn your phone sideways to play',
      turnWindow: 'Make the window wider than it is tall to play',
      nogl: 'ORBELA draws with WebGL 2, which this browser does not offer or has turned off. ' +
        'Try a newer browser, or turn on hardware acceleration in its settings.',
      nowasm: 'This browser cannot run ORBELA (it has no WebAssembly). Try a newer browser.',
      failedFiles: 'The game\'s files could not be loaded. Check the connection and try again.',
      crashed: 'The game stopped unexpectedly. Reload the page to play on; what was saved is kept.',
      retry: 'Try again',
      wait: 'Loading the realm',
      fullscreen: 'Fullscreen',
    },
    zh_CN: {
      loading: '正在加载…',
      turn: '请把手机横过来玩',
      turnWindow: '请把窗口拉宽再玩',
      nogl: 'ORBELA 用 WebGL 2 绘图，而这个浏览器没有提供或已关闭它。请换用较新的浏览器，或在浏览器设置中打开硬件加速。',
      nowasm: '这个浏览器无法运行 ORBELA（它不支持 WebAssembly）。请换用较新的浏览器。',
      failedFiles: '无法加载游戏文件。请检查网络连接后重试。',
      crashed: '游戏意外停止。请重新加载页面继续玩，已保存的进度不会丢失。',
      retry: '重试',
      wait: '正在加载关卡',
      fullscreen: '全屏',
    },
    zh_TW: {
      loading: '正在載入…',
      turn: '請把手機橫過來玩',
      turnWindow: '請把視窗拉寬再玩',
      nogl: 'ORBELA 用 WebGL 2 繪圖，而這個瀏覽器沒有提供或已關閉它。請換用較新的瀏覽器，或在瀏覽器設定中開啟硬體加速。',
      nowasm: '這個瀏覽器無法執行 ORBELA（它不支援 WebAssembly）。請換用較新的瀏覽器。',
      failedFiles: '無法載入遊戲檔案。請檢查網路連線後重試。',
      crashed: '遊戲意外停止。請重新載入頁面繼續玩，已儲存的進度不會遺失。',
      retry: '重試',
      wait: '正在載入關卡',
      fullscreen: '全螢幕',
    },
  };
  var T = TEXTS[page.lang];
  document.documentElement.lang = page.lang === 'en' ? 'en' : page.lang.replace('_', '-');
  var touchFirst = matchMedia('(pointer: coarse)').matches;
  Array.prototype.forEach.call(document.querySelectorAll('[data-text]'), function (el) {
    var key = el.getAttribute('data-text');
    if (key === 'turn' && !touchFirst) key = 'turnWindow';
    el.textContent = T[key];
  });
  $('fullscreen').setAttribute('aria-label', T.fullscreen);
  $('fullscreen').title = T.fullscreen;

  // --- the page keeps still: no zoom, no selection, no menu on a long press --------------------
  ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) {
      e.preventDefault();
    });
  });
  // A pinch on a browser that ignores touch-action still must not zoom the page.
  document.addEventListener('touchmove', function (e) {
    if (e.touches.length > 1) e.preventDefault();
  }, { passive: false });

  // --- messages instead of the game -------------------------------------------------------------
  function showProblem(key, detail) {
    if (page.problem) return;
    page.problem = key;
    $('problem-text').textContent = T[key];
    $('retry').hidden = key !== 'failedFiles';
    $('problem').hidden = false;
    $('loading').hidden = true;
    $('wait').hidden = true;
    if (detail) console.warn('orbela page: ' + key + ': ' + detail);
  }
  $('retry').addEventListener('click', function () {
    location.reload();
  });

  function hasWebGL2() {
    try {
      if (!window.WebGL2RenderingContext) return false;
      var gl = document.createElement('canvas').getContext('webgl2');
      if (!gl) return false;
      var lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();  // give the context back: the game makes its own on #canvas
      return true;
    } catch (e) {
      return false;
    }
  }
  if (!hasWebGL2()) return showProblem('nogl');
  if (typeof WebAssembly !== 'object') return showProblem('nowasm');

  // --- portrait sign ----------------------------------------------------------------------------
  var Module = (window.Module = window.Module || {});
  var covered = false;
  function updateTurn() {
    var portrait = window.innerHeight > window.innerWidth;
    $('turn').hidden = !portrait;
    page.portrait = portrait;
    // Under the sign a level would roll on unseen: it pauses as for a hidden page.
    if (portrait !== covered && typeof Module.orbelaCovered === 'function') {
      covered = portrait;
      Module.orbelaCovered(portrait);
    }
  }
  window.addEventListener('resize', updateTurn);
  window.addEventListener('orientationchange', updateTurn);
  updateTurn();

  // --- fullscreen on phones ---------------------------------------------------------------------
  var root = document.documentElement;
  var requestFull = root.requestFullscreen || root.webkitRequestFullscreen;
  function isFull() {
    return !!(document.fullscreenElement || document.webkitFullscreenElement);
  }
  function updateFullButton() {
    var standalone = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    $('fullscreen').hidden = !(touchFirst && requestFull && !standalone && !isFull());
  }
  $('fullscreen').addEventListener('click', function (e) {
    e.preventDefault();
    $('fullscreen').blur();
    var asked = requestFull.call(root, { navigationUI: 'hide' });
    Promise.resolve(asked).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  });
  document.addEventListener('fullscreenchange', updateFullButton);
  document.addEventListener('webkitfullscreenchange', updateFullButton);
  updateFullButton();

  // --- offline: the service worker --------------------------------------------------------------
  // Registered once the first frame is up, so that its own fetches of the program do not race the
  // page's. Offline play is ready when it is in charge and every pack fetched so far is kept.
  function updateOffline() {
    var controlled = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
    page.offlineReady = controlled && Object.keys(page.packs).every(function (k) {
      var e = page.packs[k];
      return e.state === 'ready' && (e.kept || e.viaWorker);
    });
  }
  function registerWorker() {
    if (!('serviceWorker' in navigator) || params.has('nosw') || registerWorker.done) return;
    registerWorker.done = true;
    navigator.serviceWorker.addEventListener('controllerchange', updateOffline);
    navigator.serviceWorker.register('sw.js').then(function () {
      return navigator.serviceWorker.ready;
    }).then(updateOffline).catch(function (e) {
      console.warn('orbela page: no offline copy: ' + e);
    });
  }

  // --- one tab writes the profile ---------------------------------------------------------------
  // The first tab holds the lock for as long as it lives; a second one plays without saving.
  var LOCK_PATIENCE_MS = 1200;
  function takeProfile() {
    return new Promise(function (resolve) {
      if (navigator.locks && navigator.locks.request && window.AbortController) {
        // A reload's old page may still hold the lock for a moment while it goes: wait a little
        // before deciding that another tab has it.
        var give = new AbortController();
        var timer = setTimeout(function () {
          give.abort();
        }, LOCK_PATIENCE_MS);
        navigator.locks.request('orbela-profile', { signal: give.signal }, function () {
          clearTimeout(timer);
          resolve(false);
          return new Promise(function () {});  // held until the page goes
        }).catch(function (e) {
          resolve(!!(e && e.name === 'AbortError'));
        });
        return;
      }
      if (window.BroadcastChannel) {
        var channel = new BroadcastChannel('orbela-profile');
        var mine = false, answered = false;
        channel.onmessage = function (e) {
          if (e.data === 'who' && mine) channel.postMessage('mine');
          else if (e.data === 'mine') answered = true;
        };
        channel.postMessage('who');
        setTimeout(function () {
          mine = !answered;
          resolve(answered);
        }, 250);
        return;
      }
      resolve(false);
    });
  }

  // --- fetching with progress -------------------------------------------------------------------
  var build = '';
  var index = null;
  function counted(response, entry) {
    if (!response.ok) throw new Error(response.url + ': HTTP ' + response.status);
    if (!response.body || !window.ReadableStream) return response;
    var reader = response.body.getReader();
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (r) {
          if (r.done) return controller.close();
          entry.loaded += r.value.byteLength;
          progress();
          controller.enqueue(r.value);
        });
      },
      cancel: function (why) {
        reader.cancel(why);
      },
    });
    return new Response(stream, { headers: response.headers, status: response.status });
  }
  function fetchCounted(url, entry, tries) {
    entry.loaded = 0;
    return fetch(url).then(function (r) {
      return counted(r, entry).arrayBuffer();
    }).catch(function (e) {
      if (tries <= 1) throw e;
      return new Promise(function (r) {
        setTimeout(r, 600);
      }).then(function () {
        return fetchCounted(url, entry, tries - 1);
      });
    });
  }

  // The cover with the bar: before the first frame it counts the program and the first pack; while
  // the first screen is a level waiting for its realm's pictures, it counts those.
  var barItems = {};
  var coverMode = 'boot';
  function showCover(mode) {
    coverMode = mode;
    var cover = $('loading');
    cover.querySelector('.caption').textContent = mode === 'wait' ? T.wait : T.loading;
    cover.classList.remove('fading');
    cover.hidden = false;
    page.coverShown = mode;
    progress();
  }
  function hideCover() {
    if (!coverMode) return;
    coverMode = null;
    page.coverShown = null;
    var cover = $('loading');
    cover.classList.add('fading');
    setTimeout(function () {
      if (!coverMode) cover.hidden = true;
    }, 300);
    updateWait();
  }
  function progress() {
    var loaded = 0, total = 0;
    var items = coverMode === 'wait' ? Object.keys(page.packs).filter(function (k) {
      return k !== 'boot' && k !== 'main' && page.packs[k].state === 'loading';
    }).map(function (k) {
      return page.packs[k];
    }) : Object.keys(barItems).map(function (k) {
      return barItems[k];
    });
    items.forEach(function (e) {
      total += e.total || 0;
      loaded += Math.min(e.loaded, e.total || 0);
    });
    var share = total ? loaded / total : 0;
    var percent = Math.round(share * 100);
    $('loading').querySelector('.fill').style.width = percent + '%';
    $('loading').setAttribute('aria-valuenow', String(percent));
    page.loadingPercent = percent;
    updateWait();
  }
  var waitTimer = 0;
  function updateWait() {
    var going = Object.keys(page.packs).map(function (k) {
      return page.packs[k];
    }).filter(function (e) {
      return e.state === 'loading' && e.sign;
    });
    if (!going.length || coverMode === 'wait') {
      clearTimeout(waitTimer);
      waitTimer = 0;
      $('wait').hidden = true;
      page.waitShown = false;
      return;
    }
    var loaded = 0, total = 0;
    going.forEach(function (e) {
      loaded += e.loaded;
      total += e.total || e.loaded;
    });
    $('wait-text').textContent = T.wait + ' ' + (total ? Math.min(99, Math.floor(loaded * 100 / total)) : 0) + '%';
    // A pack the browser keeps comes at once: no sign flashes for it.
    if ($('wait').hidden && !waitTimer) {
      waitTimer = setTimeout(function () {
        waitTimer = 0;
        if (going.some(function (e) { return e.state === 'loading'; }) && !page.problem) {
          $('wait').hidden = false;
          page.waitShown = true;
          page.waitSeen = (page.waitSeen || 0) + 1;
        }
      }, 250);
    }
  }

  // On a first visit no service worker stands between the page and the network yet: the page keeps
  // what it fetched in the worker's cache itself, so the worker need not fetch the packs again.
  var CACHE = 'orbela-play';
  function keep(url, buffer, entry) {
    // A pack asked for through the worker is kept by it; one asked for before it took charge is not,
    // even when the worker took charge while it came.
    if (!window.caches || entry.viaWorker) return;
    var absolute = new URL(url, location.href).href;
    caches.open(CACHE).then(function (cache) {
      return cache.put(absolute, new Response(buffer.slice(0), {
        headers: { 'Content-Type': 'application/octet-stream', 'Content-Length': String(buffer.byteLength) },
      }));
    }).then(function () {
      entry.kept = true;
      updateOffline();
    }).catch(function (e) {
      console.warn('orbela page: cannot keep ' + url + ': ' + e);
    });
  }
  function packUrl(url) {
    if (!build) return url;
    return url + (url.indexOf('?') < 0 ? '?' : '&') + 'b=' + encodeURIComponent(build);
  }
  function fetchPack(name, url) {
    var entry = page.packs[name];
    if (entry && entry.promise) return entry.promise;
    var info = index && index.packs && index.packs[name];
    entry = page.packs[name] = {
      state: 'loading',
      loaded: 0,
      total: info ? info.bytes : 0,
      // The loading screen's own bar covers the main pack; a realm's pack gets the corner sign,
      // or the cover's bar when it is asked for before the first frame.
      sign: name !== 'boot' && name !== 'main' && !!page.marks.firstFrame,
      started: performance.now(),
    };
    // The home screen's way draws the loading screen before the main pack is in; a level opened from
    // the address waits for it, so there the bar counts it too.
    if (!page.marks.firstFrame && (name !== 'main' || params.has('level'))) barItems[name] = entry;
    var full = packUrl(url);
    entry.viaWorker = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
    entry.promise = fetchCounted(full, entry, 3).then(function (buffer) {
      entry.state = 'ready';
      entry.ms = Math.round(performance.now() - entry.started);
      mark('pack:' + name);
      progress();
      keep(full, buffer, entry);
      updateOffline();
      return buffer;
    }, function (e) {
      entry.state = 'failed';
      progress();
      showProblem('failedFiles', name + ': ' + e);
      throw e;
    });
    updateWait();
    return entry.promise;
  }
  Module.fetchPack = fetchPack;

  // The program itself, streamed into the compiler while the bar counts it.
  var wasmEntry = (barItems.wasm = { loaded: 0, total: 0 });
  var wasmResponse = fetch('orbela.wasm').then(function (r) {
    if (!r.ok) throw new Error('orbela.wasm: HTTP ' + r.status);
    if (!wasmEntry.total) {
      // Without its size in the index, the length on the wire is the best guess (exact unzipped).
      var length = Number(r.headers.get('Content-Length') || 0);
      wasmEntry.total = r.headers.get('Content-Encoding') ? length * 2.8 : length;
    }
    return counted(r, wasmEntry);
  });
  wasmResponse.catch(function (e) {
    showProblem('failedFiles', String(e));
  });
  if (!Module.instantiateWasm) {
    Module.instantiateWasm = function (imports, receive) {
      wasmResponse.then(function (response) {
        var copy = response.clone();
        var streamed = WebAssembly.instantiateStreaming
          ? WebAssembly.instantiateStreaming(response, imports)
          : Promise.reject(new Error('no streaming'));
        return streamed.catch(function () {
          return copy.arrayBuffer().then(function (bytes) {
            return WebAssembly.instantiate(bytes, imports);
          });
        });
      }).then(function (result) {
        mark('wasm');
        receive(result.instance, result.module);
      }).catch(function (e) {
        showProblem('failedFiles', 'orbela.wasm: ' + e);
      });
      return {};
    };
  }

  // --- what the program tells the page ----------------------------------------------------------
  Module.canvas = $('canvas');
  Module.print = Module.print || function (t) {
    console.log(t);
  };
  Module.printErr = Module.printErr || function (t) {
    console.warn(t);
  };
  Module.onNoWebGL2 = function () {
    showProblem('nogl');
  };
  Module.onAbort = function (what) {
    showProblem('crashed', String(what));
  };
  function firstScreen(name) {
    firstScreen.seen = true;
    if (name === 'wait') showCover('wait');
    else hideCover();
  }
  Module.onFirstFrame = function () {
    mark('firstFrame');
    Object.keys(barItems).forEach(function (k) {
      delete barItems[k];
    });
    // The first screen decides what the cover does: a waiting level keeps it, anything else ends it.
    if (page.scene) firstScreen(page.scene);
    updateTurn();
    registerWorker();
  };
  Module.onScene = function (name) {
    page.scene = name;
    mark('scene:' + name);
    // A level opened straight from the address waits with nothing drawn yet: the cover stays up
    // until it plays. Opened from the level select, the small corner sign is enough.
    if (!name || !page.marks.firstFrame) return;
    if (!firstScreen.seen) firstScreen(name);
    else if (name !== 'wait' && coverMode === 'wait') hideCover();
  };
  Module.onPackState = function (name, state) {
    var e = page.packs[name] || (page.packs[name] = { loaded: 0, total: 0 });
    if (state === 'ready' || state === 'failed' || !e.state) e.state = state;
    updateWait();
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    mark('runtime');
  });

  function loadProgram() {
    var script = document.createElement('script');
    script.src = 'orbela.js';
    script.onerror = function () {
      showProblem('failedFiles', 'orbela.js did not load');
    };
    document.body.appendChild(script);
  }

  // The profile's owner and the pack index first (both take a moment), then the first pack and the
  // program together.
  Promise.all([
    takeProfile(),
    fetch('packs/index.json', { cache: 'no-cache' }).then(function (r) {
      return r.ok ? r.json() : null;
    }).catch(function () {
      return null;
    }),
  ]).then(function (got) {
    page.heldElsewhere = got[0];
    Module.profileHeldElsewhere = got[0];
    index = got[1];
    if (index) {
      build = String(index.build || '');
      var sizes = index.files || {};
      if (sizes['orbela.wasm']) wasmEntry.total = sizes['orbela.wasm'];
      if (index.packs && index.packs.boot) fetchPack('boot', 'packs/' + index.packs.boot.file);
      // A level opened from the address needs its realm's pack at once: it comes with the first one,
      // on the same bar, instead of after the program has started.
      var level = params.get('level');
      ((index.levels && level && index.levels[level]) || []).forEach(function (name) {
        if (index.packs[name]) fetchPack(name, 'packs/' + index.packs[name].file);
      });
      if (navigator.serviceWorker && navigator.serviceWorker.controller && build) {
        navigator.serviceWorker.controller.postMessage({ type: 'build', build: build });
      }
    }
    mark('index');
    loadProgram();
  });
})();
