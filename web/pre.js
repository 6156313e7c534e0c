// Runs inside the module before the program starts (linked with --pre-js):
// the assets are fetched into /assets, the saved data is read back into
// /data from the browser's storage, and the program waits for both.
//
// The assets come as plain files listed in assets/asset_index.txt (written
// at build time). Its first part, what the splash and the menu need, is
// fetched before the game starts; the rest follows behind them, and the
// program hears when it is all there (Module.kidsortAllAssets).
(function () {
  // A threaded build loads this script in its workers too: there it does nothing.
  if (typeof window === 'undefined') return;
  var status = function (done, total) {
    if (Module.kidsortProgress) Module.kidsortProgress(done, total);
  };

  // A first visit keeps what it fetched in the offline cache of this build
  // (named after its version, see web/sw.js), so the service worker then
  // fetches only what is still missing there: nothing is downloaded twice.
  var keeping = null;
  Module.kidsortKeep = function (url, response) {
    if (!keeping || !response.ok) return;
    keeping.then(function (cache) { if (cache) cache.put(url, response); });
  };
  if (typeof caches !== 'undefined' && typeof navigator !== 'undefined' && navigator.serviceWorker &&
      !navigator.serviceWorker.controller) {
    keeping = fetch('version.txt', { cache: 'no-store' }).then(function (r) { return r.ok ? r.text() : null; })
      .then(function (v) { return v ? caches.open('kidsort-' + v.trim()) : null; })
      .catch(function () { return null; });
  }

  function fetchBytes(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      Module.kidsortKeep(url, r.clone());
      return r.arrayBuffer();
    });
  }

  function put(path, buffer) {
    var parts = path.split('/');
    var dir = '/assets';
    for (var i = 0; i < parts.length - 1; ++i) {
      dir += '/' + parts[i];
      try { FS.mkdir(dir); } catch (e) { /* there already */ }
    }
    FS.writeFile('/assets/' + path, new Uint8Array(buffer));
  }

  // Fetches `list` a few at a time; `onEach` after every file.
  function fetchAll(list, onEach) {
    var next = 0, running = 0, failed = null;
    return new Promise(function (resolve, reject) {
      function more() {
        if (failed) return;
        if (next >= list.length && running === 0) return resolve();
        while (running < 6 && next < list.length) {
          var path = list[next++];
          ++running;
          fetchBytes('assets/' + path).then(function (p) {
            return function (buf) { put(p, buf); --running; onEach(); more(); };
          }(path), function (e) { failed = e; reject(e); });
        }
      }
      more();
    });
  }

  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    FS.mkdir('/assets');
    FS.mkdir('/data');

    // The saved data. A browser that refuses its storage (a private window,
    // no quota) gets one line, and the game plays on without saving.
    addRunDependency('kidsort-data');
    var refused = function (why) {
      console.log('PREFS: the browser keeps no data for this page (' + why + '); changes last this visit only');
      Module.kidsortStorage = false;
    };
    try {
      if (typeof indexedDB === 'undefined') throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, '/data');
      FS.syncfs(true, function (err) {
        if (err) refused(err.message || err);
        removeRunDependency('kidsort-data');
      });
    } catch (e) {
      refused(e.message || e);
      removeRunDependency('kidsort-data');
    }

    // The assets: the first part now, the rest after the start.
    addRunDependency('kidsort-assets');
    fetch('assets/asset_index.txt').then(function (r) {
      if (!r.ok) throw new Error('assets/asset_index.txt: ' + r.status);
      Module.kidsortKeep('assets/asset_index.txt', r.clone());
      return r.text();
    }).then(function (text) {
      FS.writeFile('/assets/asset_index.txt', text);
      var lines = text.split('\n').filter(function (l) { return l && l[l.length - 1] !== '/'; });
      var cut = lines.indexOf('#rest');
      var first = cut < 0 ? lines : lines.slice(0, cut);
      var rest = cut < 0 ? [] : lines.slice(cut + 1);
      // A run that starts in another scene (?scene=N) waits for everything.
      if ((Module.arguments || []).indexOf('--scene') >= 0) { first = first.concat(rest); rest = []; }
      var done = 0, total = first.length;
      status(0, total);
      return fetchAll(first, function () { status(++done, total); }).then(function () {
        removeRunDependency('kidsort-assets');
        return fetchAll(rest, function () {});
      }).then(function () {
        Module.kidsortAllAssets = true;
        if (Module.kidsortAssetsDone) Module.kidsortAssetsDone(keeping);
      });
    }).catch(function (e) {
      console.log('RESOURCES: cannot fetch the assets: ' + e.message);
      if (Module.kidsortFailed) Module.kidsortFailed(String(e.message || e));
    });
  });

  // Writes /data to the browser's storage; one write at a time, a write
  // asked for during another follows it.
  var syncing = false, again = false, warned = false;
  Module.kidsortSync = function () {
    if (Module.kidsortStorage === false) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err && !warned) {
        warned = true;
        console.log('PREFS: the browser did not keep the saved data (' + (err.message || err) + ')');
      }
      if (Module.kidsortSynced) Module.kidsortSynced(!err);
      if (again) { again = false; Module.kidsortSync(); }
    });
  };
})();
