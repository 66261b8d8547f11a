// The store's folder on IndexedDB (BrowserStorage.h). Runs before main: main waits until the
// folder is filled. One copy back runs at a time; copies asked meanwhile share one after it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
    var dir = '/store';
    FS.mkdir(dir);
    Module.candyboxStoreKept = false;
    try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        console.log('candybox: saves in memory only (' + e.message + ')');
        return;
    }
    addRunDependency('candybox-store');
    FS.syncfs(true, function (err) {
        if (err) console.log('candybox: saves in memory only (IndexedDB: ' + err + ')');
        Module.candyboxStoreKept = !err;
        removeRunDependency('candybox-store');
    });
});

Module.candyboxPersistStore = (function () {
    var running = false, again = false;
    function copy() {
        if (!Module.candyboxStoreKept) return;
        if (running) { again = true; return; }
        running = true;
        FS.syncfs(false, function (err) {
            running = false;
            // A full or refused IndexedDB: the game plays on, on what the page holds.
            if (err) console.log('candybox: cannot save to IndexedDB (' + err + '); playing on');
            if (again) { again = false; copy(); }
        });
    }
    return copy;
})();
