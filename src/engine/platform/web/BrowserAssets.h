// Platform (web): the assets that arrive after the first frame. The page's code comes with only
// what its first screen needs; the rest is one package, fetched once that screen is drawn so it
// does not share the line with it (assets.js), and written into the asset folder. Until it is in,
// the file layer says not all assets have arrived (FileUtils::allArrived), and the screens that
// lead on to them wait. A package that cannot be fetched is the page's failed download.
#pragma once

namespace engine::web {

// Says so to the file layer when the page has such a package; call before the game starts.
void awaitLateAssets();

}  // namespace engine::web
