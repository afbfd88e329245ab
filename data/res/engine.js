/*
 * Site script of the pages Lumbra builds.
 *
 * The pages are plain quirks-mode HTML whose inline handlers call the
 * functions below by name: the main menu (chgPageStl, popUp, popDown), the
 * links' tool tips (ViewTip, HideTip), pop-up windows (popUpWin), the footer
 * date (ShowDate) and the slide shows (PlayStop, doTrans).  The look of the
 * menu comes from the globals of res/settings.js and the drop-down levels
 * from the arMenu arrays of res/arrays.js, both loaded before this file.
 * Videos and sounds that the browser keeps from starting by themselves start
 * at the visitor's first click or key.
 *
 * Kept to plain ASCII: the pages declare iso-8859-1, so any other byte
 * would be read as Windows-1252.
 */
(function (win, doc) {
    'use strict';

    // ---------------------------------------------------------------- helpers

    // settings.js and arrays.js may be missing (a pop-up page, a broken
    // upload); every lookup falls back instead of throwing.
    function setting(name, fallback) {
        var value = win[name];
        return (value === undefined || value === null) ? fallback : value;
    }

    function numberSetting(name, fallback) {
        var value = parseFloat(setting(name, fallback));
        return isNaN(value) ? fallback : value;
    }

    function byId(id) {
        return doc.getElementById ? doc.getElementById(id) : null;
    }

    function pageOffset() {
        var root = doc.documentElement || {}, body = doc.body || {};
        return {
            x: win.pageXOffset || root.scrollLeft || body.scrollLeft || 0,
            y: win.pageYOffset || root.scrollTop || body.scrollTop || 0
        };
    }

    function viewportSize() {
        var root = doc.documentElement || {}, body = doc.body || {};
        return {
            w: win.innerWidth || root.clientWidth || body.clientWidth || 800,
            h: win.innerHeight || root.clientHeight || body.clientHeight || 600
        };
    }

    // Page coordinates of an element's box.
    function boxOf(el) {
        var r = el.getBoundingClientRect(), off = pageOffset();
        return {
            left: r.left + off.x, top: r.top + off.y,
            right: r.right + off.x, bottom: r.bottom + off.y,
            width: r.right - r.left, height: r.bottom - r.top
        };
    }

    // The generated style sheet still says "cursor:hand" and
    // "visibility:hide", which current browsers drop; these rules give the
    // intended pointer and keep the empty tool-tip box out of sight.
    function addBaseStyles() {
        var head = doc.getElementsByTagName ? doc.getElementsByTagName('head')[0] : null;
        if (!head || !doc.createElement) return;
        var style = doc.createElement('style');
        style.type = 'text/css';
        style.appendChild(doc.createTextNode(
            '.mainMenu, [onclick] { cursor: pointer; }\n' +
            '#qxToolTip { visibility: hidden; }\n'));
        head.appendChild(style);
    }

    // ------------------------------------------------------------- main menu

    // A button drawn as an image carries url('res/elpage10.gif'): the digit
    // before ".gif" is the state (0 normal, 1 mouse over).
    var buttonImagePattern = /([01])(\.gif['"]?\))/i;

    function setButtonState(el, over) {
        if (!el || !el.style) return;
        var image = el.style.backgroundImage || '';
        if (buttonImagePattern.test(image)) {
            el.style.backgroundImage = image.replace(buttonImagePattern, (over ? '1' : '0') + '$2');
            return;
        }
        // Empty settings mean "no colour": the style sheet's value stays.
        el.style.backgroundColor = over ? setting('mainOverCol', '') : '';
        el.style.color = over ? setting('mainFntOverCol', '') : '';
    }

    function chgPageStl(state, index) {
        setButtonState(byId('ID_elpage' + index), Number(state) === 1);
    }

    // --------------------------------------------------- drop-down menu levels

    // Open levels, outermost first: { name, el, owner (button or entry) }.
    var openLevels = [];
    var hideTimer = null;
    var activeButton = null;

    function levelEntries(arrayName) {
        var list = win[arrayName];
        if (!list || typeof list.length !== 'number') return [];
        var entries = [];
        for (var i = 0; i + 2 < list.length; i += 3) {
            entries.push({ title: String(list[i]), target: String(list[i + 1]),
                           isLevel: Number(list[i + 2]) === 1 });
        }
        return entries;
    }

    function cancelHide() {
        if (hideTimer !== null) {
            win.clearTimeout(hideTimer);
            hideTimer = null;
        }
    }

    function scheduleHide() {
        cancelHide();
        var seconds = numberSetting('secondsVisible', 1);
        hideTimer = win.setTimeout(closeAllLevels, Math.max(0, seconds) * 1000);
    }

    function closeLevelsFrom(depth) {
        while (openLevels.length > depth) {
            var level = openLevels.pop();
            if (level.el.parentNode) level.el.parentNode.removeChild(level.el);
            if (level.owner && level.owner.isEntry) paintEntry(level.owner.el, false);
        }
    }

    function closeAllLevels() {
        hideTimer = null;
        closeLevelsFrom(0);
        if (activeButton) setButtonState(activeButton, false);
        activeButton = null;
    }

    function paintEntry(el, over) {
        el.style.backgroundColor = over ? setting('overCol', '') : setting('backCol', '');
        el.style.color = over ? setting('fntOverCol', '') : setting('fntCol', '');
    }

    function entryStyle(el) {
        var s = el.style;
        s.display = 'block';
        s.padding = '4px 6px';
        s.textDecoration = 'none';
        s.fontFamily = setting('fntFam', 'Arial');
        s.fontSize = setting('fntSiz', '8pt');
        s.fontStyle = setting('fntSty', 'normal');
        s.fontWeight = setting('fntWeight', 'normal');
        s.textAlign = 'left';
        s.whiteSpace = 'normal';
        s.cursor = 'pointer';
        paintEntry(el, false);
    }

    function levelBox() {
        var el = doc.createElement('div');
        var s = el.style;
        var border = numberSetting('borWid', 1);
        s.position = 'absolute';
        s.zIndex = '1000';
        s.width = numberSetting('menuWidth', 120) + 'px';
        s.boxSizing = 'border-box';
        s.border = border > 0 ? border + 'px solid ' + (setting('borCol', '') || '#000000') : 'none';
        s.backgroundColor = setting('backCol', '');
        var alpha = numberSetting('opacity', 100);
        if (alpha > 0 && alpha < 100) s.opacity = String(alpha / 100);
        s.visibility = 'hidden';
        s.left = '0px';
        s.top = '0px';
        return el;
    }

    function makeEntry(entry, depth, arrayName, position) {
        var el = doc.createElement(entry.isLevel ? 'div' : 'a');
        if (!entry.isLevel) el.href = entry.target;
        entryStyle(el);
        if (entry.isLevel) {
            var arrow = doc.createElement('img');
            arrow.src = setting('imgSrc', 'images/ar_menu0.gif');
            arrow.alt = '';
            arrow.style.cssFloat = 'right';
            arrow.style.marginTop = '3px';
            arrow.style.border = '0';
            el.appendChild(arrow);
        }
        var label = doc.createElement('span');
        label.innerHTML = entry.title;
        el.appendChild(label);

        var childName = arrayName + '_' + position;
        el.onmouseover = function () {
            cancelHide();
            var child = openLevels[depth + 1];
            if (child && child.owner.el === el) return;
            closeLevelsFrom(depth + 1);
            paintEntry(el, true);
            if (entry.isLevel) openLevel(childName, { el: el, isEntry: true }, depth + 1);
        };
        el.onmouseout = function () {
            var child = openLevels[depth + 1];
            if (!child || child.owner.el !== el) paintEntry(el, false);
            scheduleHide();
        };
        return el;
    }

    // Places a level beside its owner: below a horizontal menu's button,
    // right of a vertical menu's button or of the entry that opened it, and
    // on the other side when the window has no room there.
    function placeLevel(el, owner, depth) {
        var box = boxOf(owner.el);
        var view = viewportSize(), off = pageOffset();
        var width = el.offsetWidth, height = el.offsetHeight;
        var left, top;
        if (depth === 0 && Number(setting('menuType', 0)) === 1) {
            left = box.left;
            top = box.bottom;
        } else {
            left = box.right - numberSetting('childOverLeft', 1);
            top = box.top + numberSetting('childOverTop', 0);
            if (left + width > off.x + view.w && box.left - width >= off.x) {
                left = box.left - width + numberSetting('childOverLeft', 1);
            }
        }
        if (left + width > off.x + view.w) left = Math.max(off.x, off.x + view.w - width);
        if (top + height > off.y + view.h && top - height >= off.y) {
            top = Math.max(off.y, off.y + view.h - height);
        }
        el.style.left = Math.round(left) + 'px';
        el.style.top = Math.round(top) + 'px';
    }

    function openLevel(arrayName, owner, depth) {
        var entries = levelEntries(arrayName);
        if (!entries.length || !doc.body) return;
        var el = levelBox();
        for (var i = 0; i < entries.length; i++) {
            el.appendChild(makeEntry(entries[i], depth, arrayName, i + 1));
        }
        el.onmouseover = cancelHide;
        el.onmouseout = scheduleHide;
        doc.body.appendChild(el);
        placeLevel(el, owner, depth);
        el.style.visibility = 'visible';
        openLevels[depth] = { name: arrayName, el: el, owner: owner };
    }

    // name is "elmenu" and the level's number: the button is "ID_elmenu1",
    // its entries the array "arMenu1".
    function popUp(name, evt) {
        cancelHide();
        var button = byId('ID_' + name);
        var arrayName = 'arMenu' + String(name).replace(/^elmenu/, '');
        if (openLevels.length && openLevels[0].name === arrayName) return;
        closeAllLevels();
        if (!button) return;
        activeButton = button;
        setButtonState(button, true);
        openLevel(arrayName, { el: button, isEntry: false }, 0);
    }

    function popDown(name) {
        var button = byId('ID_' + name);
        if (!openLevels.length) {
            if (button) setButtonState(button, false);
            if (activeButton === button) activeButton = null;
            return;
        }
        scheduleHide();
    }

    // --------------------------------------------------------------- tool tips

    var mouse = { x: 0, y: 0 };
    var tipVisible = false;
    // The link editor's sizes "1" to "7", as the old font sizes.
    var tipFontSizes = ['10px', '13px', '16px', '18px', '24px', '32px', '48px'];

    function trackMouse(evt) {
        evt = evt || win.event;
        if (!evt) return;
        var off = pageOffset();
        mouse.x = evt.pageX !== undefined ? evt.pageX : evt.clientX + off.x;
        mouse.y = evt.pageY !== undefined ? evt.pageY : evt.clientY + off.y;
        if (tipVisible) placeTip();
    }

    // The page puts the box inside its content area; living in the body lets
    // it follow the mouse in page coordinates and stand above every box.
    function tipElement() {
        var tip = byId('qxToolTip');
        if (!doc.body) return null;
        if (!tip) {
            tip = doc.createElement('div');
            tip.id = 'qxToolTip';
        }
        if (tip.parentNode !== doc.body) doc.body.appendChild(tip);
        tip.style.position = 'absolute';
        tip.style.zIndex = '2000';
        return tip;
    }

    function placeTip() {
        var tip = byId('qxToolTip');
        if (!tip) return;
        var view = viewportSize(), off = pageOffset();
        var left = mouse.x + 12, top = mouse.y + 18;
        if (left + tip.offsetWidth > off.x + view.w) left = Math.max(off.x, mouse.x - tip.offsetWidth - 4);
        if (top + tip.offsetHeight > off.y + view.h) top = Math.max(off.y, mouse.y - tip.offsetHeight - 8);
        tip.style.left = Math.round(left) + 'px';
        tip.style.top = Math.round(top) + 'px';
    }

    function ViewTip(text, backColor, textColor, borderColor, size, fade) {
        var tip = tipElement();
        if (!tip) return;
        var box = doc.createElement('div');
        var s = box.style;
        s.backgroundColor = backColor || '';
        s.color = textColor || '';
        s.border = '1px solid ' + (borderColor || 'transparent');
        s.padding = '3px 6px';
        s.fontFamily = 'Arial, Helvetica, sans-serif';
        var step = Math.min(6, Math.max(0, parseInt(size, 10) || 0));
        s.fontSize = tipFontSizes[step];
        s.maxWidth = '320px';
        s.boxShadow = '1px 2px 4px rgba(0,0,0,0.25)';
        box.innerHTML = String(text);
        tip.innerHTML = '';
        tip.appendChild(box);
        tipVisible = true;
        placeTip();
        tip.style.transition = '';
        if (Number(fade) === 1) {
            tip.style.opacity = '0';
            tip.style.visibility = 'visible';
            win.setTimeout(function () {
                tip.style.transition = 'opacity 0.3s';
                tip.style.opacity = '1';
            }, 10);
        } else {
            tip.style.opacity = '1';
            tip.style.visibility = 'visible';
        }
    }

    function HideTip() {
        var tip = byId('qxToolTip');
        tipVisible = false;
        if (!tip) return;
        tip.style.visibility = 'hidden';
        tip.innerHTML = '';
    }

    // ---------------------------------------------------------- pop-up window

    // Called from href="javascript:popUpWin(...)": it must return nothing,
    // or the browser would replace the page with the returned value.
    // A width or height below 0 asks for the whole screen.
    function popUpWin(url, width, height, scroll) {
        var scr = win.screen || {};
        var availW = scr.availWidth || 800, availH = scr.availHeight || 600;
        var w = Number(width), h = Number(height);
        var full = !(w > 0) || !(h > 0);
        if (full) {
            w = availW;
            h = availH;
        }
        var left = full ? 0 : Math.max(0, Math.round((availW - w) / 2));
        var top = full ? 0 : Math.max(0, Math.round((availH - h) / 2));
        var features = 'width=' + w + ',height=' + h + ',left=' + left + ',top=' + top +
            ',scrollbars=' + (String(scroll).toLowerCase() === 'yes' ? 'yes' : 'no') +
            ',resizable=yes,toolbar=no,menubar=no,location=no,status=no';
        // A window opened earlier under the same name keeps its size, whatever
        // a later call asks for: each size gets a window of its own, so that
        // the pop-ups of two galleries of different sizes each show whole.
        var name = full ? 'qxFullScreen' : 'qxPopUp' + w + 'x' + h;
        var opened = win.open(String(url), name, features);
        if (opened && opened.focus) opened.focus();
    }

    // ---------------------------------------------------------- footer date

    var monthNames = ['gen', 'feb', 'mar', 'apr', 'mag', 'giu',
                      'lug', 'ago', 'set', 'ott', 'nov', 'dic'];

    function formatDate(date) {
        var day = date.getDate();
        return (day < 10 ? '0' : '') + day + ' ' + monthNames[date.getMonth()] + ' ' + date.getFullYear();
    }

    // Written where the footer's script stands, while the page is parsed;
    // writing later would wipe the page.
    function ShowDate() {
        if (doc.readyState && doc.readyState !== 'loading') return;
        doc.write(formatDate(new Date()));
    }

    // ------------------------------------------------------------- slide show

    // The frame "div_Main" shows one picture; "img_1" to "img_N" are the
    // hidden pictures in slide order (a slide that could not be built has
    // none), each with its caption in alt and its link's opening tag in title.
    // Each show on a page names them with its object's key and "_" in front
    // ("6_01_div_Main") and passes that key to its calls; a show without a
    // key uses the bare names.  Every show keeps its own state.
    var shows = {};
    var fadeMillis = 350;

    function showOf(key) {
        var name = key === undefined || key === null ? '' : String(key);
        if (!shows.hasOwnProperty(name)) {
            shows[name] = { prefix: name ? name + '_' : '', current: 1, playing: false, timer: null,
                            fadeTimer: null, running: null };
        }
        return shows[name];
    }

    // Plain text (a caption read from alt) as markup that shows it.
    function htmlText(text) {
        return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
    }

    function slideMarkup(img) {
        var tag = '<img src="' + img.getAttribute('src') + '" width="' + img.getAttribute('width') +
            '" height="' + img.getAttribute('height') + '" border="0" galleryimg="no">';
        var link = img.getAttribute('title');
        if (link) tag = link + tag + '</a>';
        var caption = img.getAttribute('alt');
        if (caption) tag += '<div style="padding: 3px; font: 8pt Arial">' + htmlText(caption) + '</div>';
        return tag;
    }

    function slideHolder(frame) {
        var centers = frame.getElementsByTagName('center');
        if (centers.length) return centers[0];
        var cells = frame.getElementsByTagName('td');
        return cells.length ? cells[0] : frame;
    }

    function nextSlide(show, direction, count) {
        var from = show.current;
        for (var step = 1; step <= count; step++) {
            var k = ((from - 1 + direction * step) % count + count) % count + 1;
            if (byId(show.prefix + 'img_' + k)) return k;
        }
        return 0;
    }

    // The frame's style names its transition as the old browsers' filter
    // did ("filter: progid:DXImageTransform.Microsoft.Barn(motion=out,...)");
    // current browsers drop that declaration, so it is read from the
    // attribute and played with CSS transitions.  A fade, or a name this
    // script does not know, fades the frame out and in.
    var effectMillis = 800;
    var wholeFrame = 'inset(0% 0% 0% 0%)';

    function effectOf(frame) {
        var style = (frame.getAttribute && frame.getAttribute('style')) || '';
        var found = /DXImageTransform\.Microsoft\.(\w+)\(([^)]*)\)/i.exec(style);
        if (!found) return { name: 'fade', params: {} };
        var params = {}, pairs = found[2].split(',');
        for (var i = 0; i < pairs.length; i++) {
            var pair = pairs[i].split('=');
            if (pair.length === 2) params[pair[0].replace(/\s/g, '').toLowerCase()] = pair[1].replace(/\s/g, '').toLowerCase();
        }
        return { name: found[1].toLowerCase(), params: params };
    }

    // A clip from one shape to another, for the browsers with and without
    // the prefix.
    function clipping(from, to) {
        return { 'clip-path': [from, to], '-webkit-clip-path': [from, to] };
    }

    // The frame hidden but for a band along one edge: the new picture grows
    // from there across the frame.
    var edges = {
        up: 'inset(100% 0% 0% 0%)', down: 'inset(0% 0% 100% 0%)',
        left: 'inset(0% 0% 0% 100%)', right: 'inset(0% 100% 0% 0%)'
    };

    // A polygon of points (x, y from -1 to 1 across the frame) scaled about
    // the centre.
    function polygon(points, scale) {
        var parts = [];
        for (var i = 0; i < points.length; i++) {
            parts.push((50 + 50 * scale * points[i][0]).toFixed(2) + '% ' +
                       (50 + 50 * scale * points[i][1]).toFixed(2) + '%');
        }
        return 'polygon(' + parts.join(', ') + ')';
    }

    function turned(points, degrees) {
        var a = degrees * Math.PI / 180, out = [];
        for (var i = 0; i < points.length; i++) {
            var x = points[i][0], y = points[i][1];
            out.push([x * Math.cos(a) - y * Math.sin(a), x * Math.sin(a) + y * Math.cos(a)]);
        }
        return out;
    }

    var plusShape = [[-0.35, -1], [0.35, -1], [0.35, -0.35], [1, -0.35], [1, 0.35], [0.35, 0.35],
                     [0.35, 1], [-0.35, 1], [-0.35, 0.35], [-1, 0.35], [-1, -0.35], [-0.35, -0.35]];

    function starShape() {
        var points = [];
        for (var i = 0; i < 10; i++) {
            var r = i % 2 ? 0.45 : 1, a = (i * 36 - 90) * Math.PI / 180;
            points.push([r * Math.cos(a), r * Math.sin(a)]);
        }
        return points;
    }

    // Each shape of an iris, closed to its centre and open over the whole
    // frame.
    function irisShapes(style) {
        switch (style) {
        case 'circle': return ['circle(0% at 50% 50%)', 'circle(72% at 50% 50%)'];
        case 'square': return ['inset(50% 50% 50% 50%)', wholeFrame];
        case 'diamond':
            var diamond = [[0, -1], [1, 0], [0, 1], [-1, 0]];
            return [polygon(diamond, 0), polygon(diamond, 2.1)];
        case 'cross':
            var cross = turned(plusShape, 45);
            return [polygon(cross, 0), polygon(cross, 3.2)];
        case 'star':
            var star = starShape();
            return [polygon(star, 0), polygon(star, 3.5)];
        default:
            return [polygon(plusShape, 0), polygon(plusShape, 3.1)];
        }
    }

    // The wipes that go round use an angle the browser can animate; where
    // it cannot, they fade.
    var sweepRegistered = false;

    function canSweep() {
        if (sweepRegistered) return true;
        try {
            if (!win.CSS || !win.CSS.registerProperty) return false;
            win.CSS.registerProperty({ name: '--qx-sweep', syntax: '<angle>', inherits: false, initialValue: '0deg' });
            sweepRegistered = true;
        } catch (e) {
            // Registered already by an earlier copy of this script.
            sweepRegistered = /already/i.test(String(e && e.message));
        }
        return sweepRegistered;
    }

    function sweeping(mask) {
        return { '-webkit-mask-image': [mask, mask], 'mask-image': [mask, mask], '--qx-sweep': ['0deg', '360deg'] };
    }

    var crossFade = { incoming: { opacity: ['0', '1'] } };

    // What moves: the new picture over the old one (incoming), the old one
    // off the new one (outgoing), or both; each a list of style properties
    // with their values at the start and at the end.
    function planFor(effect) {
        var p = effect.params;
        switch (effect.name) {
        case 'barn':
            var line = p.orientation === 'horizontal' ? 'inset(50% 0% 50% 0%)' : 'inset(0% 50% 0% 50%)';
            return p.motion === 'in' ? { outgoing: clipping(wholeFrame, line) }
                                     : { incoming: clipping(line, wholeFrame) };
        case 'blinds':
        case 'checkerboard':
            return { incoming: clipping(edges[p.direction] || edges.down, wholeFrame) };
        case 'gradientwipe':
            var forward = p.motion !== 'reverse';
            var edge = p.wipestyle === '1' ? (forward ? edges.down : edges.up) : (forward ? edges.right : edges.left);
            return { incoming: clipping(edge, wholeFrame) };
        case 'inset':
            return { incoming: clipping('inset(0% 100% 100% 0%)', wholeFrame) };
        case 'iris':
            var shapes = irisShapes(p.irisstyle);
            return p.motion === 'in' ? { outgoing: clipping(shapes[1], shapes[0]) }
                                     : { incoming: clipping(shapes[0], shapes[1]) };
        case 'radialwipe':
        case 'wheel':
            if (!canSweep()) return crossFade;
            if (effect.name === 'wheel') {
                return { incoming: sweeping('repeating-conic-gradient(#000 0deg calc(var(--qx-sweep) / 6), ' +
                                            'transparent 0deg 60deg)') };
            }
            if (p.wipestyle === 'wedge') {
                return { incoming: sweeping('conic-gradient(from calc(0deg - var(--qx-sweep) / 2), ' +
                                            '#000 var(--qx-sweep), transparent 0deg)') };
            }
            if (p.wipestyle === 'radial') {
                return { incoming: sweeping('conic-gradient(from 90deg at 0% 0%, #000 calc(var(--qx-sweep) / 4), ' +
                                            'transparent 0deg)') };
            }
            return { incoming: sweeping('conic-gradient(#000 var(--qx-sweep), transparent 0deg)') };
        case 'slide':
            var away = { transform: ['translateX(0%)', 'translateX(-100%)'] };
            if (p.slidestyle === 'hide') return { outgoing: away };
            return { outgoing: away, incoming: { transform: ['translateX(100%)', 'translateX(0%)'] } };
        case 'stretch':
            var grow = { 'transform-origin': ['left center', 'left center'], transform: ['scaleX(0)', 'scaleX(1)'] };
            if (p.stretchstyle === 'spin') {
                return { incoming: { 'transform-origin': ['center', 'center'], transform: ['scaleX(0)', 'scaleX(1)'] } };
            }
            if (p.stretchstyle === 'push') {
                return { incoming: grow,
                         outgoing: { 'transform-origin': ['right center', 'right center'],
                                     transform: ['scaleX(1)', 'scaleX(0)'] } };
            }
            return { incoming: grow };
        case 'strips':
            var corners = {
                rightdown: ['0% 0%', '200% 0%', '0% 200%'], leftdown: ['100% 0%', '-100% 0%', '100% 200%'],
                rightup: ['0% 100%', '0% -100%', '200% 100%'], leftup: ['100% 100%', '100% -100%', '-100% 100%']
            };
            var c = corners[p.motion] || corners.rightdown;
            return { incoming: clipping('polygon(' + c[0] + ', ' + c[0] + ', ' + c[0] + ')',
                                        'polygon(' + c.join(', ') + ')') };
        case 'spiral':
        case 'zigzag':
            return { incoming: clipping(edges.down, wholeFrame) };
        case 'randombars':
        case 'randomdissolve':
            return crossFade;
        default:
            return null;
        }
    }

    function backgroundOf(el) {
        for (var node = el; node && node.nodeType === 1; node = node.parentNode) {
            var colour = win.getComputedStyle(node).backgroundColor;
            if (colour && colour !== 'transparent' && !/rgba\(.*,\s*0\)$/.test(colour)) return colour;
        }
        return '#FFFFFF';
    }

    // A copy of the frame's content showing markup, laid over the frame.
    function layerOver(frame, markup, background, moves) {
        var layer = doc.createElement('div');
        var s = layer.style;
        s.position = 'absolute';
        s.left = '0px';
        s.top = '0px';
        s.width = '100%';
        s.height = '100%';
        s.overflow = 'hidden';
        s.backgroundColor = background;
        layer.className = 'qxSlideLayer';
        var content = frame.getElementsByTagName('table')[0];
        if (content) {
            content = content.cloneNode(true);
            slideHolder(content).innerHTML = markup;
            layer.appendChild(content);
        } else {
            layer.innerHTML = markup;
        }
        for (var name in moves) {
            if (moves.hasOwnProperty(name)) s.setProperty(name, moves[name][0]);
        }
        frame.appendChild(layer);
        return { el: layer, moves: moves };
    }

    // The show's transition that runs, ended at once when its next one
    // starts.
    function endTransition(show) {
        if (!show.running) return;
        var ending = show.running;
        show.running = null;
        win.clearTimeout(ending.timer);
        ending.finish();
    }

    function transition(show, frame, holder, markup, plan) {
        var background = backgroundOf(frame.parentNode || frame);
        if (win.getComputedStyle(frame).position === 'static') frame.style.position = 'relative';
        var layers = [];
        if (plan.outgoing) layers.push(layerOver(frame, holder.innerHTML, background, plan.outgoing));
        if (plan.incoming) layers.push(layerOver(frame, markup, background, plan.incoming));
        // Under the layers the frame shows the new picture already, unless
        // the new one only grows over the old.
        if (plan.outgoing) holder.innerHTML = markup;
        void frame.offsetWidth;
        for (var i = 0; i < layers.length; i++) {
            var list = [], moves = layers[i].moves, style = layers[i].el.style;
            for (var name in moves) {
                if (moves.hasOwnProperty(name)) list.push(name + ' ' + effectMillis + 'ms ease-in-out');
            }
            style.transition = list.join(', ');
            for (var move in moves) {
                if (moves.hasOwnProperty(move)) style.setProperty(move, moves[move][1]);
            }
        }
        show.running = {
            finish: function () {
                holder.innerHTML = markup;
                for (var j = 0; j < layers.length; j++) {
                    if (layers[j].el.parentNode) layers[j].el.parentNode.removeChild(layers[j].el);
                }
            }
        };
        show.running.timer = win.setTimeout(function () { endTransition(show); }, effectMillis + 50);
    }

    function fade(show, frame, holder, markup) {
        if (show.fadeTimer !== null) win.clearTimeout(show.fadeTimer);
        frame.style.transition = 'opacity ' + fadeMillis + 'ms';
        frame.style.opacity = '0';
        show.fadeTimer = win.setTimeout(function () {
            show.fadeTimer = null;
            holder.innerHTML = markup;
            frame.style.opacity = '1';
        }, fadeMillis);
    }

    function showSlide(show, k) {
        var frame = byId(show.prefix + 'div_Main'), img = byId(show.prefix + 'img_' + k);
        if (!frame || !img) return;
        var holder = slideHolder(frame);
        show.current = k;
        endTransition(show);
        var plan = planFor(effectOf(frame));
        var markup = slideMarkup(img);
        if (plan && win.getComputedStyle && typeof frame.cloneNode === 'function') {
            if (show.fadeTimer !== null) {
                win.clearTimeout(show.fadeTimer);
                show.fadeTimer = null;
                frame.style.opacity = '1';
            }
            transition(show, frame, holder, markup, plan);
        } else {
            fade(show, frame, holder, markup);
        }
    }

    function doTrans(direction, count, unused, key) {
        var n = parseInt(count, 10);
        if (!(n > 0)) return;
        var show = showOf(key);
        var k = nextSlide(show, Number(direction) < 0 ? -1 : 1, n);
        if (k) showSlide(show, k);
    }

    function playButton(show) {
        var name = show.prefix + 'cmd_Auto';
        var named = doc.getElementsByName ? doc.getElementsByName(name) : [];
        return named.length ? named[0] : (doc.images ? doc.images[name] : null);
    }

    function showPlaying(show, playing) {
        var button = playButton(show);
        if (!button) return;
        var src = button.getAttribute('src') || '';
        button.setAttribute('src', playing ? src.replace(/ss_play\.gif$/i, 'ss_pause.gif')
                                           : src.replace(/ss_pause\.gif$/i, 'ss_play.gif'));
        button.setAttribute('alt', playing ? 'Pause' : 'Play');
    }

    // start 1 comes from the first picture's onLoad (the show plays by
    // itself) and must not restart a running show; start 0 is the play
    // button, which toggles.
    function PlayStop(count, seconds, start, key) {
        var show = showOf(key);
        var starting = Number(start) === 1;
        if (show.playing) {
            if (starting) return;
            win.clearInterval(show.timer);
            show.timer = null;
            show.playing = false;
            showPlaying(show, false);
            return;
        }
        var delay = Math.max(1, Number(seconds) || 0) * 1000;
        show.playing = true;
        show.timer = win.setInterval(function () { doTrans(1, count, 0, key); }, delay);
        showPlaying(show, true);
    }

    // ------------------------------------------------------------------ players

    // A video or sound marked to start by itself is held back by today's
    // browsers until the visitor has done something on the page (sound may
    // not start before).  Such a player starts at the visitor's first click
    // or key on the page.
    var visitorInput = ['mousedown', 'keydown', 'touchend'];
    var heldPlayers = [];

    function startHeldPlayers() {
        var players = heldPlayers;
        var i;
        heldPlayers = [];
        for (i = 0; i < visitorInput.length; ++i)
            doc.removeEventListener(visitorInput[i], startHeldPlayers, true);
        for (i = 0; i < players.length; ++i) {
            var started = players[i].play();
            if (started && started['catch']) started['catch'](function () {});
        }
    }

    function holdUntilInput(player) {
        if (!heldPlayers.length) {
            for (var i = 0; i < visitorInput.length; ++i)
                doc.addEventListener(visitorInput[i], startHeldPlayers, true);
        }
        heldPlayers.push(player);
    }

    function startByItself(player) {
        if (!player.play) return;
        // Browsers that hold nothing back start it here as autoplay would;
        // an older one answers nothing.
        var started = player.play();
        if (!started || !started['catch']) return;
        started['catch'](function (error) {
            if (error && error.name === 'NotAllowedError') holdUntilInput(player);
        });
    }

    function startPlayers() {
        var players = doc.querySelectorAll('video[autoplay], audio[autoplay]');
        for (var i = 0; i < players.length; ++i) startByItself(players[i]);
    }

    // ------------------------------------------------------------------ start

    addBaseStyles();
    if (doc.addEventListener) {
        doc.addEventListener('mousemove', trackMouse, false);
        if (doc.querySelectorAll) {
            if (doc.readyState === 'loading') doc.addEventListener('DOMContentLoaded', startPlayers, false);
            else startPlayers();
        }
    }

    win.chgPageStl = chgPageStl;
    win.popUp = popUp;
    win.popDown = popDown;
    win.ViewTip = ViewTip;
    win.HideTip = HideTip;
    win.popUpWin = popUpWin;
    win.ShowDate = ShowDate;
    win.PlayStop = PlayStop;
    win.doTrans = doTrans;
}(window, document));
