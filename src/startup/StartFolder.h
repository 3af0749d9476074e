#pragma once

class MDIForm1;
class Prefer;

namespace AppInit {

// Opens every bookmark directly inside the start bookmark folder, each in a window of its own:
// feeds as feed windows, media as media windows (only the first starts playing), pages with
// the bars the bookmark asks for. The folder is the one the stored id names while it carries
// the start mark, else the folder that carries it; the stored id and path follow the mark.
// An archive that does not load opens nothing and changes no setting.
void OpenStartFolder(MDIForm1& form, Prefer& prefer);

} // namespace AppInit
