#include "FuzzSupport.h"

#include "layouts/page/BiblioTree.h"
#include "platform/XmlDocument.h"

// The link library as its page reads it, without the page's widgets: the document loaded from
// the bytes (as the page's loader does) and built into the tree and its records.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocument document;
    document.loadBytes(Fuzz::Bytes(data, size));
    BiblioTree tree;
    tree.Build(document.documentElement());
    return 0;
}
