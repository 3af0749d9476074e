// The player of the program's media page (MediaHostPage). It runs in the program's own script
// world, never in the page's: the page holds no script, so no address it plays can run as one.
// It finds the player element "Player<handle>" and the data block "PlayerData<handle>", makes
// the player object window["Player<handle>"] of this world, writes the page's "Status" and
// "LastStatus" fields as the window expects them, and reports its whole state to the program's
// "mediaPage" object on every change; the program's requests arrive as that object's signals.
(function () {
    'use strict';
    var blocks = document.querySelectorAll('script[type="application/json"][id^="PlayerData"]');
    if (blocks.length !== 1)
        return;
    var handle = blocks[0].id.substring('PlayerData'.length);
    var data;
    try {
        data = JSON.parse(blocks[0].textContent);
    } catch (e) {
        return;
    }
    var element = document.getElementById('Player' + handle);
    var picture = document.getElementById('Player' + handle + 'Picture');
    var statusField = document.getElementById('Status');
    var lastStatusField = document.getElementById('LastStatus');
    if (!element || !statusField || !lastStatusField || typeof data !== 'object' || data === null)
        return;

    var PICTURE_SECONDS = 5;
    var STOPPED = 1, PAUSED = 2, PLAYING = 3, TRANSITIONING = 9;

    var playState = 0;
    var lastPlayState = 0;
    var url = String(data.address || '');
    var entries = [];
    var entryIndex = -1;
    var current = null; // the entry open now: {url, address, title, kind}
    var pictureTimer = 0;
    var stopping = false;
    var channelObjects = null;

    function entriesFor(address, source, kind) {
        if (kind === 'playlist')
            return Array.isArray(data.entries) ? data.entries.filter(function (entry) {
                return entry && entry.kind !== 'none' && entry.kind !== 'playlist';
            }) : [];
        // The page's title is its own media's, not that of an address set later.
        var title = address === String(data.address || '') ? String(data.title || '') : '';
        return [{url: source, address: address, title: title, kind: kind}];
    }

    function extensionOf(address) {
        var path = String(address).split('?')[0].split('#')[0];
        path = path.substring(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
        var dot = path.lastIndexOf('.');
        return dot < 0 ? '' : path.substring(dot + 1).toLowerCase();
    }

    function nameOf(address) {
        var path = String(address).split('?')[0].split('#')[0];
        path = path.substring(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
        var dot = path.lastIndexOf('.');
        if (dot > 0)
            path = path.substring(0, dot);
        try {
            return decodeURIComponent(path);
        } catch (e) {
            return path;
        }
    }

    function mediaTypeOf(kind) {
        return kind === 'picture' ? 'photo' : kind;
    }

    function shownElement() {
        return current && current.kind === 'picture' && picture ? picture : element;
    }

    function isMediaElement(node) {
        return node && typeof node.play === 'function';
    }

    function fullScreen() {
        return document.fullscreenElement !== null && document.fullscreenElement !== undefined;
    }

    function currentMedia() {
        if (!current)
            return null;
        var shown = shownElement();
        var width = 0, height = 0;
        if (current.kind === 'picture') {
            width = shown.naturalWidth || 0;
            height = shown.naturalHeight || 0;
        } else if (current.kind === 'video') {
            width = shown.videoWidth || 0;
            height = shown.videoHeight || 0;
        }
        return {
            sourceURL: String(current.address),
            imageSourceWidth: width,
            imageSourceHeight: height,
            title: current.title ? String(current.title) : nameOf(current.address),
            fileType: extensionOf(current.address),
            mediaType: mediaTypeOf(current.kind)
        };
    }

    function report() {
        if (!channelObjects || !channelObjects.mediaPage)
            return;
        channelObjects.mediaPage.pushState({
            status: statusField.value,
            lastStatus: lastStatusField.value,
            playState: playState,
            url: url,
            currentMedia: currentMedia(),
            playerHeight: shownElement().offsetHeight || 0,
            fullScreen: fullScreen()
        });
    }

    // Where the page of the old player fired an element's ondblclick: the window's forwarder of
    // that name, when the program put one on the channel, hears it.
    function signal(name) {
        report();
        var forwarder = channelObjects && channelObjects[name];
        if (forwarder && typeof forwarder.My_Default_Method === 'function')
            forwarder.My_Default_Method();
    }

    function mediaOpened() {
        if (statusField.value === '') {
            statusField.value = 'OpenResizeReady';
            signal('mybody');
        } else {
            report();
        }
    }

    function setPlayState(state) {
        if (state === playState)
            return;
        playState = state;
        if (state === PLAYING)
            statusField.value = lastPlayState === TRANSITIONING ? 'TransResizeReady' : 'ResizeReady';
        signal('mybody');
        lastPlayState = state;
        lastStatusField.value = String(state);
        report();
    }

    function clearPictureTimer() {
        if (pictureTimer) {
            clearTimeout(pictureTimer);
            pictureTimer = 0;
        }
    }

    function showCannotPlay(address) {
        clearPictureTimer();
        var line = document.createElement('p');
        line.style.color = '#ffffff';
        line.style.fontFamily = 'sans-serif';
        // Text, never markup: the address is what the user gave. The page's own address may name
        // nothing to play at all, which the page says in its own words.
        var notPlayed = address === String(data.address || '') ? String(data.notPlayed || '') : '';
        line.textContent = notPlayed || 'This format cannot be played: ' + address;
        var shown = shownElement();
        shown.style.display = 'none';
        shown.parentNode.insertBefore(line, shown);
        setPlayState(0);
    }

    function openEntry(index, play) {
        clearPictureTimer();
        entryIndex = index;
        current = entries[index] || null;
        if (!current) {
            setPlayState(STOPPED);
            return;
        }
        if (picture) {
            picture.style.display = current.kind === 'picture' ? '' : 'none';
            element.style.display = current.kind === 'picture' ? 'none' : '';
        }
        var shown = shownElement();
        if (current.kind === 'picture') {
            if (isMediaElement(element) && picture)
                element.pause();
            shown.src = current.url;
            setPlayState(TRANSITIONING);
            return;
        }
        shown.src = current.url;
        if (play) {
            var started = shown.play();
            if (started && typeof started.catch === 'function')
                started.catch(function () {});
        }
    }

    function next() {
        if (entryIndex + 1 < entries.length)
            openEntry(entryIndex + 1, true);
        else
            setPlayState(STOPPED);
    }

    function pictureLoaded() {
        if (!current || current.kind !== 'picture')
            return;
        mediaOpened();
        setPlayState(PLAYING);
        clearPictureTimer();
        pictureTimer = setTimeout(function () {
            pictureTimer = 0;
            next();
        }, PICTURE_SECONDS * 1000);
    }

    function start(address, source, kind, autoStart) {
        stopping = false;
        entries = entriesFor(address, source, kind);
        entryIndex = -1;
        current = null;
        if (kind === 'none' || entries.length === 0) {
            current = {url: source, address: address, title: '', kind: kind};
            showCannotPlay(address);
            return;
        }
        openEntry(0, autoStart);
    }

    var controls = {
        play: function () {
            var shown = shownElement();
            if (current && current.kind === 'picture') {
                pictureLoaded();
                return;
            }
            if (!current && entries.length)
                openEntry(0, false);
            if (isMediaElement(shown)) {
                var started = shown.play();
                if (started && typeof started.catch === 'function')
                    started.catch(function () {});
            }
        },
        pause: function () {
            var shown = shownElement();
            if (isMediaElement(shown))
                shown.pause();
            else if (playState === PLAYING) {
                clearPictureTimer();
                setPlayState(PAUSED);
            }
        },
        stop: function () {
            var shown = shownElement();
            clearPictureTimer();
            if (isMediaElement(shown)) {
                stopping = true;
                shown.pause();
                try {
                    shown.currentTime = 0;
                } catch (e) {
                }
            }
            setPlayState(STOPPED);
        }
    };

    var player = {
        controls: controls,
        close: function () {
            controls.stop();
            var shown = shownElement();
            if (isMediaElement(shown)) {
                shown.removeAttribute('src');
                shown.load();
            }
            current = null;
            report();
        },
        get playState() {
            return playState;
        },
        get URL() {
            return url;
        },
        // The program opens an address anew with what the element is to load for it.
        open: function (address, source) {
            url = String(address);
            var kind = current ? current.kind : String(data.kind);
            start(url, String(source), kind, data.autoStart === true);
        },
        get fullScreen() {
            return fullScreen();
        },
        set fullScreen(on) {
            if (on && !fullScreen())
                shownElement().requestFullscreen().catch(function () {});
            else if (!on && fullScreen())
                document.exitFullscreen().catch(function () {});
        },
        get currentMedia() {
            var item = currentMedia();
            if (!item)
                return null;
            item.getItemInfo = function (name) {
                return {Title: item.title, FileType: item.fileType, MediaType: item.mediaType}[name] || '';
            };
            return item;
        }
    };
    window['Player' + handle] = player;

    function watch(node) {
        if (!isMediaElement(node))
            return;
        node.volume = Math.min(Math.max(Number(data.volume) || 0, 0), 100) / 100;
        node.addEventListener('loadstart', function () {
            if (node.getAttribute('src'))
                setPlayState(TRANSITIONING);
        });
        node.addEventListener('waiting', function () {
            setPlayState(TRANSITIONING);
        });
        node.addEventListener('loadedmetadata', mediaOpened);
        node.addEventListener('canplay', function () {
            if (node.paused && playState === TRANSITIONING && !node.autoplay && data.autoStart !== true)
                setPlayState(STOPPED);
        });
        node.addEventListener('playing', function () {
            setPlayState(PLAYING);
        });
        node.addEventListener('pause', function () {
            if (!node.ended)
                setPlayState(stopping ? STOPPED : PAUSED);
            stopping = false;
        });
        node.addEventListener('ended', function () {
            if (entries.length > 1)
                next();
            else
                setPlayState(STOPPED);
        });
        node.addEventListener('error', function () {
            if (node.getAttribute('src') && current)
                showCannotPlay(current.address);
        });
    }

    watch(element);
    if (picture)
        picture.addEventListener('load', pictureLoaded);
    else if (element.tagName === 'IMG')
        element.addEventListener('load', pictureLoaded);

    document.addEventListener('keydown', function (event) {
        if (event.keyCode === 116) {
            if (!fullScreen()) {
                statusField.value = 'F5ResizeReady';
                signal('Resizer');
            }
            event.preventDefault();
            return;
        }
        if (fullScreen())
            document.exitFullscreen().catch(function () {});
    }, true);
    document.addEventListener('contextmenu', function (event) {
        event.preventDefault();
    }, true);
    document.addEventListener('fullscreenchange', report);

    // The page as written already carries the element's source; a playlist or a picture starts
    // here. An element that has failed before this script ran says so now.
    var kind = String(data.kind);
    entries = entriesFor(url, String(data.url || ''), kind);
    if (kind === 'playlist' || kind === 'none' || entries.length === 0) {
        start(url, String(data.url || ''), kind, data.autoStart === true);
    } else {
        entryIndex = 0;
        current = entries[0];
        if (isMediaElement(element)) {
            if (element.error)
                showCannotPlay(url);
            else if (element.readyState >= 1)
                mediaOpened();
            if (!element.paused && element.readyState >= 3)
                setPlayState(PLAYING);
        } else if (element.complete && element.naturalWidth > 0) {
            pictureLoaded();
        }
    }

    if (typeof QWebChannel === 'function' && typeof qt === 'object' && qt.webChannelTransport) {
        new QWebChannel(qt.webChannelTransport, function (channel) {
            channelObjects = channel.objects;
            var page = channelObjects.mediaPage;
            if (page) {
                page.playRequested.connect(controls.play);
                page.pauseRequested.connect(controls.pause);
                page.stopRequested.connect(controls.stop);
                page.closeRequested.connect(player.close);
                page.urlRequested.connect(function (address, source) {
                    player.open(address, source);
                });
                page.statusRequested.connect(function (status) {
                    statusField.value = String(status);
                    report();
                });
            }
            // What the page signalled before its channel was up reaches the window now.
            if (statusField.value !== '')
                signal('mybody');
            else
                report();
        });
    }
})();
