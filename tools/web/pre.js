// Runs inside the program's JavaScript, before it starts: the page's side of the web build.
// The data folder lives in the browser's storage (IndexedDB, through emscripten's IDBFS) at
// /data; it is read in while main() opens the window, before the game is set up, and written
// back after every frame that changed it.
performance.mark('vr:js-running');
// preInit: before the WebAssembly is ready, while the code compiles and the data downloads.
// Nothing is written into the file system before preRun: emscripten's files need the
// program's memory, which exists from then on.
Module.preInit = Module.preInit || [];
Module.preInit.push(function () {
  // The canvas takes its size in pixels first, the size SDL gives it when it opens the window
  // (the page's CSS size of it times the screen's density): a WebGL canvas that changes size
  // makes its drawing buffer again, and the page lays itself out here, while it waits for the
  // code, rather than then.
  var box = Module.canvas.getBoundingClientRect();
  Module.canvas.width = Math.floor(box.width * devicePixelRatio);
  Module.canvas.height = Math.floor(box.height * devicePixelRatio);
  // The canvas's WebGL context (making it holds the page's thread some tens of milliseconds):
  // SDL asks for the same one when it opens the window and gets this one. The attributes are
  // the ones SDL's renderer asks for. It turns on no extension: SDL's renderer uses none (the
  // link's GL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0).
  Module.canvas.getContext('webgl', { alpha: false, depth: true, stencil: false, antialias: false });
  performance.mark('vr:webgl-made');
  // A scenario script named by the page (?script=URL) is fetched now, written before main().
  if (Module.vrScriptUrl) {
    Module.vrScript = fetch(Module.vrScriptUrl).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.text();
    });
  }
});
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  // main() does not wait for the storage: it opens the window meanwhile, and sets the game up
  // once the folder is read (Module.vrStorageRead, app/Web.cpp).
  Module.vrStorageRead = vrStorage.then(function (read) {
    return new Promise(function (done) {
      function finish(err) {
        if (err) {
          console.warn('Vellum Row: the browser storage cannot be read (' + err +
                       '); progress of this visit is not kept');
          Module.vrStorageLost = true;
        }
        performance.mark('vr:storage-read');
        Module.vrStorageIn = true;
        done();
      }
      // Nothing read (no worker, or it failed), or an IDBFS that keeps its files otherwise
      // than the page's worker reads them: IDBFS reads the storage itself.
      if (!read || IDBFS.DB_VERSION !== 21 || IDBFS.DB_STORE_NAME !== 'FILE_DATA') {
        return FS.syncfs(true, finish);
      }
      // The folder in memory is empty: every entry the storage holds is made, parents first,
      // the way IDBFS makes them, with the times they were saved at (so that it copies back
      // only what changes from now on).
      var order = read.paths.map(function (path, i) { return i; });
      order.sort(function (a, b) { return read.paths[a] < read.paths[b] ? -1 : read.paths[a] > read.paths[b] ? 1 : 0; });
      for (var i = 0; i < order.length; ++i) {
        var failed = null;
        IDBFS.storeLocalEntry(read.paths[order[i]], read.entries[order[i]], function (err) { failed = err; });
        if (failed) return finish(failed);
      }
      finish(null);
    });
  });
  // The rest of the assets, into /assets as they come; the game builds no scene but the first
  // until they are in (Module.vrRestLoaded).
  vrRest.then(function (got) {
    var bytes = new Uint8Array(got[0]);
    got[1].files.forEach(function (file) {
      var slash = file.filename.lastIndexOf('/');
      var folder = file.filename.slice(0, slash);
      FS.createPath('/', folder.slice(1), true, true);
      FS.createDataFile(folder, file.filename.slice(slash + 1), bytes.subarray(file.start, file.end),
                        true, true, true);
    });
    Module.vrRestLoaded = true;
    performance.mark('vr:rest-unpacked');
  }).catch(function (e) {
    console.error('Vellum Row: the game\'s pictures and sounds did not download (' + e +
                  '); reload the page to try again');
    var status = document.getElementById('status') || document.body.appendChild(document.createElement('div'));
    status.id = 'status';
    status.textContent = 'The game did not download completely. Reload the page to try again.';
  });
  if (Module.vrScript) {
    addRunDependency('vr-script');
    Module.vrScript.then(function (text) {
      FS.writeFile('/script.txt', text);
      removeRunDependency('vr-script');
    }).catch(function (e) {
      console.error('Vellum Row: cannot fetch the script ' + Module.vrScriptUrl + ': ' + e);
      FS.writeFile('/script.txt', '');
      removeRunDependency('vr-script');
    });
  }
});

(function () {
  var syncing = false;
  var synced = '';
  var syncs = 0;

  // What the data folder holds now, as a string that changes with any write, new file or
  // deletion: IDBFS keeps the files in memory, with a time stamp per write.
  function signature() {
    var parts = [];
    function walk(path) {
      var node = FS.lookupPath(path).node;
      parts.push(path, node.timestamp, node.usedBytes || 0);
      if (FS.isDir(node.mode)) {
        Object.keys(node.contents).sort().forEach(function (name) { walk(path + '/' + name); });
      }
    }
    walk('/data');
    return parts.join('|');
  }

  var again = false;
  function sync(force) {
    // Until the folder is read from the storage, the folder in memory is empty: copied then,
    // it would wipe the player's progress from the storage.
    if (!Module.vrStorageIn || Module.vrStorageLost) return;
    // One copy at a time. An action saved meanwhile is copied as soon as this one is through;
    // any other change, by the first frame after it.
    if (syncing) {
      if (force) again = true;
      return;
    }
    var now = signature();
    if (!force && now === synced) return;
    syncing = true;
    again = false;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        console.warn('Vellum Row: the browser storage cannot be written (' + err + ')');
        return;
      }
      synced = now;
      syncs += 1;
      if (again) sync(true);
    });
  }

  // Called by the program when the store has saved an action, and after every frame.
  Module.vrSyncData = function () { sync(true); };
  // frames: the frames run so far; workMs: this one's input, step and drawing; fingerDown: 1
  // while the primary pointer is held. With ?frametimes=1 the page keeps them all.
  Module.vrAfterFrame = function (frames, workMs, fingerDown) {
    if (!Module.vrFirstFrameMs) {
      Module.vrFirstFrameMs = performance.now();
      performance.mark('vr:first-frame');
      Module.vrFetchRest();
    }
    if (Module.vrFrameTimes) Module.vrFrameTimes.push([frames, performance.now(), workMs, fingerDown]);
    sync(false);
  };
  Module.vrSyncCount = function () { return syncs; };
  Module.vrSyncBusy = function () { return syncing || signature() !== synced; };
  // Leaving the page: one more copy, in case the last frame's has not gone yet.
  addEventListener('pagehide', function () { sync(true); });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') sync(true);
  });

  // Browsers start sound only after the player touches the page: the audio SDL opened is
  // resumed on the first touch, click or key.
  function wake() {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    if (audio && audio.state !== 'suspended') {
      ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
        removeEventListener(type, wake, true);
      });
    }
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    addEventListener(type, wake, true);
  });
})();
