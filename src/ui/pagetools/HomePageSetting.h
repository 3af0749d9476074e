#pragma once

class Prefer;
class frmBrowser;

// Set as home page: the window's page becomes the home page, saved at once.
namespace HomePageSetting {

// A feed window stores its feed address with the feed marker, a folder listing its folder, a
// media window its media address, any other its page's address. The window's Home button shows
// the new home page as its tooltip; other windows keep theirs.
void SetHomepage(frmBrowser& window, Prefer& prefer);

} // namespace HomePageSetting
