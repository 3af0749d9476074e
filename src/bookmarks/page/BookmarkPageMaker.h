#pragma once

#include "ui/plug/ToolPage.h"

// Makes the bookmark page for each load of the panel; the program's wiring installs it on the
// bookmark tab.
class BookmarkPageMaker : public ToolPageMaker
{
public:
    std::unique_ptr<ToolPage> MakePage(const ToolPageSite& site) override;
};
