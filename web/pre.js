// Runs inside the game's script, before its own code: the page's query string becomes the
// command line, the records folder is loaded from IndexedDB before main() and copied back
// after each save, and the events log goes to the browser console.

(function () {
  'use strict';

  // The options a page may set, as ?seed=7&scene=game&autoplay&events&frames=600.
  var valued = { seed: 1, scene: 1, difficulty: 1, frames: 1 };
  var flags = { autoplay: 1, events: 1, 'no-ads': 1, tutorial: 1, keyboard: 1 };

  function argumentsFrom(search) {
    var args = [];
    var query = new URLSearchParams(search);
    query.forEach(function (value, key) {
      var name = key.replace(/^--/, '');
      if (valued[name]) {
        args.push('--' + name, value);
      } else if (flags[name]) {
        if (value === '0' || value === 'false') return;
        // The events log is a device whose lines go to the console (see below).
        if (name === 'events') args.push('--events', '/dev/events');
        else args.push('--' + name);
      } else {
        console.warn('spookball: query option "' + key + '" ignored');
      }
    });
    return args;
  }

  Module.arguments = argumentsFrom(typeof location !== 'undefined' ? location.search : '');
  Module.spookballEvents = [];

  var recordsDir = '/records';
  var syncing = false;
  var syncAgain = false;
  var syncWaiters = [];

  // One sync at a time: a save during a sync asks for one more after it, so the last
  // save always reaches IndexedDB.
  function syncRecords() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('spookball: records not stored in the browser: ' + error);
      if (syncAgain) {
        syncAgain = false;
        syncRecords();
        return;
      }
      var waiters = syncWaiters;
      syncWaiters = [];
      waiters.forEach(function (w) { w(error); });
    });
  }
  Module.spookballSyncRecords = syncRecords;
  // Resolves once every save made so far is in IndexedDB (tests, and the page on leave).
  Module.spookballRecordsStored = function () {
    return new Promise(function (resolve) {
      if (!syncing) return resolve(null);
      syncWaiters.push(resolve);
    });
  };

  function eventsDevice() {
    var bytes = [];
    var decoder = new TextDecoder();
    FS.createDevice('/dev', 'events', null, function (code) {
      if (code !== 10) {
        bytes.push(code);
        return;
      }
      var line = decoder.decode(new Uint8Array(bytes));
      bytes = [];
      Module.spookballEvents.push(line);
      console.log(line);
    });
  }

  // Browsers start sound only from a touch's end, a click or a key (a touch's start does
  // not count): each of these resumes the game's audio until it runs.
  function unlockAudio() {
    var contexts = (typeof AL !== 'undefined' && AL.contexts) || {};
    Object.keys(contexts).forEach(function (id) {
      var context = contexts[id] && contexts[id].audioCtx;
      if (context && context.state === 'suspended') context.resume();
    });
  }
  if (typeof document !== 'undefined') {
    ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
      document.addEventListener(type, unlockAudio, true);
    });
  }

  Module.preRun = [].concat(Module.preRun || [], [function () {
    eventsDevice();
    FS.mkdir(recordsDir);
    FS.mount(IDBFS, {}, recordsDir);
    // main() waits for the records, so the first frame sees the saved ones.
    addRunDependency('spookball-records');
    FS.syncfs(true, function (error) {
      if (error) console.error('spookball: records not loaded from the browser: ' + error);
      removeRunDependency('spookball-records');
    });
  }]);
})();
