// The assets past the first screen (BrowserAssets.h). The build packs them (file_packager) and
// sets Module.candyboxLateAssets = {package, table} with the package's name and its table of
// files; they are fetched once the first frame is drawn and written where the first ones are.
// window.candyboxAllArrived says when they are in (a page without them has them all at once).
Module.candyboxAfterFirstFrame = function () {
    var late = Module.candyboxLateAssets;
    if (!late || late.asked) return;
    late.asked = true;
    fetch(late.package).then(function (response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return response.arrayBuffer();
    }).then(function (buffer) {
        var bytes = new Uint8Array(buffer);
        late.table.files.forEach(function (f) {
            var slash = f.filename.lastIndexOf('/');
            var folder = f.filename.substring(0, slash);
            FS.mkdirTree(folder);
            // The file owns its slice of the download: nothing else writes to it.
            FS.createDataFile(folder, f.filename.substring(slash + 1), bytes.subarray(f.start, f.end),
                              true, false, true);
        });
        _candybox_assets_arrived();
        window.candyboxAllArrived = true;
    }).catch(function (e) {
        console.error('candybox: the rest of the game could not be downloaded (' + e.message + ')');
        if (Module.candyboxDownloadFailed) Module.candyboxDownloadFailed();
    });
};
