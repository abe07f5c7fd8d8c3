// The page side of the canvas display (CanvasDisplay.cpp): makes the canvas,
// lays it out, shows frames and queues input until the program's next update.
mergeInto(LibraryManager.library, {
  $ToviCanvas: {
    canvases: {},
    nextHandle: 1,
    // Input waiting longer than this many events is dropped: a program that
    // stopped updating must not make the page hold everything ever typed.
    queueLimit: 1024,
    styleAdded: false,
    // The kinds of queued input, numbered as CanvasBridge.h numbers them.
    kind: {
      keyDown: 1, keyUp: 2, mouseDown: 3, mouseUp: 4, mouseMove: 5,
      activate: 6, toggle: 7, fullscreenLeft: 8,
    },

    addStyle: function () {
      if (ToviCanvas.styleAdded) return;
      ToviCanvas.styleAdded = true;
      var style = document.createElement('style');
      // Whole pixels, never smoothed; in fullscreen the picture keeps its
      // aspect between black bars.
      style.textContent =
        'canvas.tovi-display { display: block; margin: auto; image-rendering: pixelated; image-rendering: crisp-edges; }\n' +
        'canvas.tovi-display:fullscreen { width: 100vw !important; height: 100vh !important; object-fit: contain; background: #000; }\n' +
        'canvas.tovi-display::backdrop { background: #000; }\n' +
        '.tovi-menu { position: fixed; z-index: 2147483647; margin: 0; padding: 4px 0; list-style: none; min-width: 10em;' +
        ' background: #f4f4f4; color: #111; border: 1px solid #777; box-shadow: 2px 2px 6px rgba(0,0,0,0.5);' +
        ' font: 14px/1.4 sans-serif; user-select: none; cursor: default; }\n' +
        '.tovi-menu li { padding: 2px 1.5em; }\n' +
        '.tovi-menu li.tovi-selected { background: #2a5db0; color: #fff; }\n' +
        '.tovi-menu li[role=separator] { padding: 0; margin: 4px 0; border-top: 1px solid #bbb; }';
      document.head.appendChild(style);
    },

    // How many times the picture fits its place, counted in the screen's own
    // pixels, so that a whole zoom makes every picture pixel cover the same
    // number of them.
    fit: function (entry) {
      var ratio = window.devicePixelRatio || 1;
      var place = entry.place;
      var availableWidth = place === document.body ? window.innerWidth : place.clientWidth;
      var availableHeight = place === document.body || place.clientHeight === 0 ? window.innerHeight : place.clientHeight;
      return Math.min(availableWidth * ratio / entry.width, availableHeight * ratio / entry.height);
    },

    // The chosen zoom while it fits, else the largest whole zoom that does;
    // a place smaller than the picture itself gets it shrunk, aspect kept.
    layout: function (entry) {
      var canvas = entry.canvas;
      if (document.fullscreenElement === canvas) return;
      var ratio = window.devicePixelRatio || 1;
      var fit = ToviCanvas.fit(entry);
      var zoom = fit >= 1 ? Math.min(entry.zoom, Math.floor(fit)) : fit > 0 ? fit : 1;
      canvas.style.width = (entry.width * zoom / ratio) + 'px';
      canvas.style.height = (entry.height * zoom / ratio) + 'px';
    },

    // The canvas's menu, as the desktop's system menu offers it: the whole
    // zooms that fit the page (the picture's own size always), then fullscreen.
    openMenu: function (entry, x, y) {
      if (entry.menu || document.fullscreenElement === entry.canvas) return;
      var fit = ToviCanvas.fit(entry);
      var menu = document.createElement('ul');
      menu.className = 'tovi-menu';
      menu.setAttribute('role', 'menu');
      var items = [];
      var add = function (text, action) {
        var item = document.createElement('li');
        item.setAttribute('role', 'menuitem');
        item.textContent = text;
        var index = items.length;
        item.addEventListener('pointermove', function () { ToviCanvas.selectMenuItem(entry, index); });
        item.addEventListener('click', function () { ToviCanvas.chooseMenuItem(entry, index); });
        items.push({ element: item, action: action });
        menu.appendChild(item);
      };
      [[1, 'Original Size'], [2, '2x Zoom'], [4, '4x Zoom'], [8, '8x Zoom']].forEach(function (choice) {
        var scale = choice[0];
        if (scale === 1 || scale <= fit) {
          add(choice[1], function () { entry.zoom = scale; ToviCanvas.layout(entry); });
        }
      });
      var separator = document.createElement('li');
      separator.setAttribute('role', 'separator');
      menu.appendChild(separator);
      // As a double click: the display switches at its next update, still
      // inside the gesture the browser asks of fullscreen.
      add('Fullscreen', function () { ToviCanvas.push(entry, [ToviCanvas.kind.toggle]); });
      menu.addEventListener('contextmenu', function (event) { event.preventDefault(); });
      document.body.appendChild(menu);
      // Kept inside the page.
      var left = Math.max(0, Math.min(x, window.innerWidth - menu.offsetWidth));
      var top = Math.max(0, Math.min(y, window.innerHeight - menu.offsetHeight));
      menu.style.left = left + 'px';
      menu.style.top = top + 'px';
      entry.menu = { element: menu, items: items, selected: -1 };
      ToviCanvas.selectMenuItem(entry, 0);
    },

    closeMenu: function (entry) {
      if (!entry.menu) return;
      entry.menu.element.remove();
      entry.menu = null;
    },

    selectMenuItem: function (entry, index) {
      var menu = entry.menu;
      if (!menu) return;
      var count = menu.items.length;
      index = ((index % count) + count) % count;
      if (menu.selected >= 0) menu.items[menu.selected].element.classList.remove('tovi-selected');
      menu.selected = index;
      menu.items[index].element.classList.add('tovi-selected');
    },

    chooseMenuItem: function (entry, index) {
      var menu = entry.menu;
      if (!menu) return;
      ToviCanvas.closeMenu(entry);
      menu.items[index].action();
    },

    // Keys while the menu is open are the menu's; the program sees none of
    // them, only the releases.
    menuKey: function (entry, event) {
      var menu = entry.menu;
      if (event.keyCode === 38) ToviCanvas.selectMenuItem(entry, menu.selected - 1);
      else if (event.keyCode === 40) ToviCanvas.selectMenuItem(entry, menu.selected + 1);
      else if (event.keyCode === 13 || event.keyCode === 32) ToviCanvas.chooseMenuItem(entry, menu.selected);
      else if (event.keyCode === 27 || event.keyCode === 9 || ToviCanvas.opensMenu(event)) ToviCanvas.closeMenu(entry);
      // The browser's own shortcuts stay the browser's.
      if (!event.ctrlKey && !event.metaKey) event.preventDefault();
    },

    // Shift+F10 and the Menu key, as on the desktop.
    opensMenu: function (event) {
      return (event.keyCode === 121 && event.shiftKey) || event.keyCode === 93;
    },

    push: function (entry, event) {
      if (entry.queue.length < ToviCanvas.queueLimit) entry.queue.push(event);
    },

    // A position in the canvas's own pixels, as fixed point with 8 fraction
    // bits; the letterbox of fullscreen is taken into account.
    position: function (entry, event) {
      var rect = entry.canvas.getBoundingClientRect();
      var scale = Math.min(rect.width / entry.width, rect.height / entry.height) || 1;
      var left = rect.left + (rect.width - entry.width * scale) / 2;
      var top = rect.top + (rect.height - entry.height * scale) / 2;
      return [Math.round((event.clientX - left) / scale * 256), Math.round((event.clientY - top) / scale * 256)];
    },

    typingElsewhere: function () {
      var focused = document.activeElement;
      return focused && (focused.tagName === 'INPUT' || focused.tagName === 'TEXTAREA' || focused.isContentEditable);
    },

    listen: function (entry) {
      var canvas = entry.canvas;
      var on = function (target, type, handler, options) {
        target.addEventListener(type, handler, options);
        entry.removers.push(function () { target.removeEventListener(type, handler, options); });
      };
      on(window, 'keydown', function (event) {
        if (ToviCanvas.typingElsewhere()) return;
        if (entry.menu) {
          ToviCanvas.menuKey(entry, event);
          return;
        }
        if (ToviCanvas.opensMenu(event) && document.fullscreenElement !== canvas) {
          event.preventDefault();
          var corner = canvas.getBoundingClientRect();
          ToviCanvas.openMenu(entry, Math.max(0, corner.left), Math.max(0, corner.top));
          return;
        }
        // In fullscreen the browser takes Escape to leave it.
        if (event.keyCode === 27 && document.fullscreenElement === canvas) return;
        ToviCanvas.push(entry, [ToviCanvas.kind.keyDown, event.keyCode & 255, event.altKey ? 1 : 0]);
        var functionKey = event.keyCode >= 112 && event.keyCode <= 123;
        if (!functionKey && !event.ctrlKey && !event.metaKey) event.preventDefault();
      });
      on(window, 'keyup', function (event) {
        if (ToviCanvas.typingElsewhere()) return;
        ToviCanvas.push(entry, [ToviCanvas.kind.keyUp, event.keyCode & 255]);
      });
      var mouse = function (kind) {
        return function (event) {
          var at = ToviCanvas.position(entry, event);
          ToviCanvas.push(entry, [kind, event.button, at[0], at[1]]);
          if (kind === ToviCanvas.kind.mouseDown) canvas.setPointerCapture(event.pointerId);
        };
      };
      on(canvas, 'pointerdown', mouse(ToviCanvas.kind.mouseDown));
      on(canvas, 'pointerup', mouse(ToviCanvas.kind.mouseUp));
      on(canvas, 'pointermove', mouse(ToviCanvas.kind.mouseMove));
      on(canvas, 'contextmenu', function (event) {
        event.preventDefault();
        ToviCanvas.openMenu(entry, event.clientX, event.clientY);
      });
      // A press outside the open menu closes it and goes nowhere else.
      on(window, 'pointerdown', function (event) {
        if (!entry.menu || entry.menu.element.contains(event.target)) return;
        ToviCanvas.closeMenu(entry);
        event.stopPropagation();
        event.preventDefault();
      }, true);
      on(canvas, 'dblclick', function (event) {
        event.preventDefault();
        ToviCanvas.push(entry, [ToviCanvas.kind.toggle]);
      });
      on(window, 'focus', function () { ToviCanvas.push(entry, [ToviCanvas.kind.activate, 1]); });
      on(window, 'blur', function () {
        ToviCanvas.push(entry, [ToviCanvas.kind.activate, 0]);
        ToviCanvas.closeMenu(entry);
      });
      on(window, 'resize', function () {
        // What fits has changed with the page.
        ToviCanvas.closeMenu(entry);
        ToviCanvas.layout(entry);
      });
      on(document, 'fullscreenchange', function () {
        if (document.fullscreenElement === canvas) {
          ToviCanvas.closeMenu(entry);
          entry.fullscreen = true;
        } else if (entry.fullscreen) {
          entry.fullscreen = false;
          ToviCanvas.layout(entry);
          if (entry.wantsFullscreen) {
            entry.wantsFullscreen = false;
            ToviCanvas.push(entry, [ToviCanvas.kind.fullscreenLeft]);
          }
        }
      });
    },

    setFullscreen: function (entry, wanted) {
      var canvas = entry.canvas;
      entry.wantsFullscreen = wanted;
      if (wanted && document.fullscreenElement !== canvas && canvas.requestFullscreen) {
        // Refused outside a user gesture: the display then reads windowed again.
        canvas.requestFullscreen({ navigationUI: 'hide' }).catch(function () {
          entry.wantsFullscreen = false;
          ToviCanvas.push(entry, [ToviCanvas.kind.fullscreenLeft]);
        });
      } else if (!wanted && document.fullscreenElement === canvas) {
        document.exitFullscreen().catch(function () {});
      }
    },
  },

  toviCanvasOpen__deps: ['$ToviCanvas'],
  toviCanvasOpen: function (title, width, height, fullscreen) {
    if (typeof document === 'undefined') return 0;
    ToviCanvas.addStyle();
    var canvas = document.createElement('canvas');
    canvas.className = 'tovi-display';
    canvas.width = width;
    canvas.height = height;
    canvas.tabIndex = 0;
    var context = canvas.getContext('2d', { alpha: false });
    if (!context) return 0;
    var place = document.getElementById('tovi-display') || document.body;
    var handle = ToviCanvas.nextHandle++;
    var entry = {
      canvas: canvas, context: context, place: place, width: width, height: height,
      queue: [], removers: [], image: null, fullscreen: false, wantsFullscreen: false,
      // Windowed, the picture starts at its own size; the menu chooses another.
      zoom: 1, menu: null,
    };
    ToviCanvas.canvases[handle] = entry;
    document.title = UTF8ToString(title);
    place.appendChild(canvas);
    ToviCanvas.layout(entry);
    ToviCanvas.listen(entry);
    ToviCanvas.push(entry, [ToviCanvas.kind.activate, document.hasFocus() ? 1 : 0]);
    if (fullscreen) ToviCanvas.setFullscreen(entry, true);
    return handle;
  },

  toviCanvasClose__deps: ['$ToviCanvas'],
  toviCanvasClose: function (handle) {
    var entry = ToviCanvas.canvases[handle];
    if (!entry) return;
    delete ToviCanvas.canvases[handle];
    entry.removers.forEach(function (remove) { remove(); });
    ToviCanvas.closeMenu(entry);
    if (document.fullscreenElement === entry.canvas) document.exitFullscreen().catch(function () {});
    entry.canvas.remove();
  },

  toviCanvasPresent__deps: ['$ToviCanvas'],
  toviCanvasPresent: function (handle, pixels) {
    var entry = ToviCanvas.canvases[handle];
    if (!entry) return;
    // The image reads the program's memory in place; it is made anew only
    // when the memory has grown (and so moved) or the frame lies elsewhere.
    var image = entry.image;
    if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels) {
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, entry.width * entry.height * 4);
      image = entry.image = new ImageData(bytes, entry.width, entry.height);
    }
    entry.context.putImageData(image, 0, 0);
  },

  toviCanvasSetFullscreen__deps: ['$ToviCanvas'],
  toviCanvasSetFullscreen: function (handle, fullscreen) {
    var entry = ToviCanvas.canvases[handle];
    if (entry) ToviCanvas.setFullscreen(entry, fullscreen !== 0);
  },

  toviCanvasNextEvent__deps: ['$ToviCanvas'],
  toviCanvasNextEvent: function (handle, fields) {
    var entry = ToviCanvas.canvases[handle];
    if (!entry || entry.queue.length === 0) return 0;
    var event = entry.queue.shift();
    for (var i = 1; i < event.length; ++i) HEAP32[(fields >> 2) + i - 1] = event[i];
    return event[0];
  },
});
