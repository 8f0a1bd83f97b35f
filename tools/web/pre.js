// Runs inside the program's JavaScript, before it starts: the page's side of the web build.
// The data folder lives in the browser's storage (IndexedDB, through emscripten's IDBFS) at
// /data; it is read in before main() and written back after every frame that changed it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('vr-data');
  FS.syncfs(true, function (err) {
    if (err) {
      console.warn('Vellum Row: the browser storage cannot be read (' + err +
                   '); progress of this visit is not kept');
      Module.vrStorageLost = true;
    }
    removeRunDependency('vr-data');
  });
  // A scenario script named by the page (?script=URL) is fetched before main() reads it.
  if (Module.vrScriptUrl) {
    addRunDependency('vr-script');
    fetch(Module.vrScriptUrl).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.text();
    }).then(function (text) {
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
    if (Module.vrStorageLost) return;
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
  Module.vrAfterFrame = function () {
    if (!Module.vrFirstFrameMs) Module.vrFirstFrameMs = performance.now();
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
