#include "BuiltInFilesGuard.h"

#include "WebReach.h"

bool BuiltInFilesGuard::MayLoad(const Request& request)
{
    if (!WebReach::IsBuiltInFile(request.url))
        return true;
    // A redirect keeps the top-level page it started at, and a frame of a web page, with an
    // origin or without, keeps that page.
    if (!WebReach::IsBuiltInFile(request.topPage))
        return false;
    if (WebReach::IsBuiltInFile(request.initiator))
        return true;
    if (!request.initiator.isEmpty())
        return false;
    // No document names itself: a page of its own only when the program asked for it (a
    // sandboxed frame sending the top-level page there is no load of the program's).
    return !request.pageLoad || request.programLoad;
}

void BuiltInFilesGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QWebEngineUrlRequestInfo::NavigationType navigation = info.navigationType();
    Request request;
    request.url = info.requestUrl();
    request.topPage = info.firstPartyUrl();
    request.initiator = info.initiator();
    request.pageLoad = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
    request.programLoad = navigation == QWebEngineUrlRequestInfo::NavigationTypeTyped ||
                          navigation == QWebEngineUrlRequestInfo::NavigationTypeBackForward ||
                          navigation == QWebEngineUrlRequestInfo::NavigationTypeReload;
    if (!MayLoad(request))
        info.block(true);
}
