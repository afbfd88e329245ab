// Lays out a page holding HTML typed into text boxes, in the measuring
// browser, and reads its boxes.  The page is written into the browser's one
// page, whose policy runs no script of it; this function reaches it from
// outside.  The request, a string of JSON, names the attribute of the
// element that holds the boxes (area), the ids of the boxes read among its
// children (boxes), the class of the table of a box that holds typed text
// (typedClass), and whether the boxes are read once more without the typed
// texts' style sheets (withoutTyped), the rules of each typed text that
// reach outside its box are looked for (reach), and what the objects and
// embeds of the boxes show is fetched by this function (fetchEmbedded).  It
// gives, as JSON, each box's height and width, and its height without the
// typed style sheets.
async (page, requestText) => {
  const request = JSON.parse(requestText);
  await new Promise(resolve => {
    // What the last page left going is stopped first: a refresh it asked
    // for, coming while this page loads, leaves the load of this one never
    // told in Chromium, and its measure waiting without end.
    window.stop();
    document.open();
    // Set once the page is open: opening it takes away what listened.
    window.addEventListener('load', resolve, {once: true});
    document.write(page);
    document.close();
  });
  const holder = document.querySelector('[' + request.area + ']');
  const boxes = request.boxes.map(id => [...holder.children].find(child => child.id === id));
  // A typed text's box: its own table is of the class the request names.
  const holdsTypedText = box => box.querySelector(':scope > table.' + request.typedClass) !== null;

  // A picture of another site, which the visitor's browser loads and the
  // measuring one may not, is given a stand-in of the size its attributes
  // give it (without both, it stays the sign a browser draws for a picture
  // it cannot show).
  const standIns = [];
  for (const picture of boxes.flatMap(box => [...box.querySelectorAll('img')])) {
    const address = new URL(picture.currentSrc || picture.src, document.baseURI);
    const width = parseInt(picture.getAttribute('width')), height = parseInt(picture.getAttribute('height'));
    if (address.origin === location.origin || !/^https?:$/.test(address.protocol) || !(width > 0 && height > 0))
      continue;
    picture.removeAttribute('srcset');
    picture.src = 'data:image/svg+xml,' + encodeURIComponent(
      '<svg xmlns="http://www.w3.org/2000/svg" width="' + width + '" height="' + height + '"/>');
    standIns.push(picture.decode().catch(() => {}));
  }
  await Promise.all(standIns);

  // What an object or an embed shows (a drawing, a picture, a page) Firefox
  // asks for outside what its driver answers: in the measuring browser,
  // which has no network, it shows nothing, where a visitor's browser shows
  // it at its size.  There each picture is given the file it names,
  // fetched as the page's other files are, in an address that holds its
  // bytes.  One that
  // stands inside another is what the outer one shows when it cannot show
  // its file: it is left as it is.
  if (request.fetchEmbedded) {
    await Promise.all(boxes.flatMap(box => [...box.querySelectorAll('object[data], embed[src]')])
                           .filter(element => !element.parentElement.closest('object, embed'))
                           .map(showFetched));
  }

  // A part of a text that its style hides and a script of a text finds by
  // its id (a search box that the script shows) is measured shown, as a
  // visitor's browser, which runs the script, has it.  The script finds the
  // page's first element of that id, if it stands before the script: a page
  // pasted into two boxes has both its scripts show the first box's search
  // box, and the second's stays hidden.  A script that needs a library the
  // text loads from elsewhere ("$('#id')") most often finds none beside the
  // site's page, and leaves the part hidden.
  for (const script of boxes.filter(holdsTypedText).flatMap(box => [...box.querySelectorAll('script')])) {
    for (const [, , id] of script.text.matchAll(/getElementById\((["'])(.+?)\1\)/g)) {
      const found = document.getElementById(id);
      const before = found && (found.compareDocumentPosition(script) & Node.DOCUMENT_POSITION_FOLLOWING);
      if (before && found.style.display === 'none' && boxes.some(box => box.contains(found)))
        found.style.removeProperty('display');
    }
  }

  // A browser loads a face when a layout first needs it, which may be after
  // the page's load: each layout is made, and its faces waited for, until
  // one needs no face more.
  const facesLoaded = async () => {
    do {
      boxes.forEach(box => box.getBoundingClientRect());
      await document.fonts.ready;
    } while (document.fonts.status !== 'loaded');
  };

  // A box's size is read as the page's box reads it: its border box, and
  // what overflows it (the room a line keeps under a picture alone in it,
  // for the letters of its font), under the scroll bar of a box that
  // scrolls sideways.
  const readBoxes = () => boxes.map(box => {
    const border = box.getBoundingClientRect();
    const scrollBar = box.offsetHeight - box.clientHeight;
    return {
      box: Math.max(Math.ceil(border.height), box.scrollHeight + scrollBar),
      width: Math.max(Math.ceil(border.width), box.scrollWidth),
    };
  });

  await facesLoaded();
  const readings = readBoxes();

  if (request.withoutTyped) {
    const typedSheets = boxes.filter(holdsTypedText)
                            .flatMap(box => [...box.querySelectorAll('style, link')])
                            .map(element => element.sheet).filter(sheet => sheet && !sheet.disabled);
    typedSheets.forEach(sheet => { sheet.disabled = true; });
    await facesLoaded();
    readBoxes().forEach((without, i) => { readings[i].boxWithout = without.box; });
    typedSheets.forEach(sheet => { sheet.disabled = false; });
  }

  if (request.reach) {
    boxes.forEach((box, i) => { readings[i].reach = holdsTypedText(box) ? rulesReachingOut(box) : []; });
  }
  boxes.forEach((box, i) => { readings[i].id = request.boxes[i]; });
  return JSON.stringify({boxes: readings});

  // Gives an object or an embed of the site the picture it names, fetched,
  // and waits until it shows it or says it cannot.  A picture's size is in
  // its file; a page's, a film's or a plug-in's box is the element's own
  // whatever the file holds (or nothing, for a plug-in no browser has now):
  // each of those is left as it is, unread, known by its name or its type.
  async function showFetched(element) {
    const attribute = element.localName === 'object' ? 'data' : 'src';
    const type = element.getAttribute('type');
    let file = null;
    try {
      const address = new URL(element.getAttribute(attribute), document.baseURI);
      const picture = /\.(png|apng|jpe?g|gif|bmp|webp|avif|ico|svgz?)$/i.test(address.pathname);
      if (address.origin !== location.origin || !picture || (type && !type.startsWith('image/')))
        return;
      const response = await fetch(address);
      file = response.ok ? await response.blob() : null;
    } catch (malformedOrRefused) {
    }
    if (!file)
      return;
    const bytes = await new Promise(resolve => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result);
      reader.onerror = () => resolve(null);
      reader.readAsDataURL(file);
    });
    if (!bytes)
      return;
    const shown = new Promise(resolve => {
      element.addEventListener('load', resolve, {once: true});
      element.addEventListener('error', resolve, {once: true});
    });
    element.setAttribute(attribute, bytes);
    await shown;
  }

  // The selectors of the rules of the style sheets in box that pick
  // something outside it (the page's body, another box, the site's menu),
  // the first few; a state a visitor gives an element (":hover") is taken
  // as given.
  function rulesReachingOut(box) {
    const MostRules = 5000, MostSelectors = 3;
    const mark = 'data-lumbra-reach';
    const found = [];
    let looked = 0;
    const reachesOut = selector => {
      const subject = selector
        .replace(/::?(before|after|marker|first-line|first-letter|placeholder|selection|backdrop|file-selector-button)\b/gi, '')
        .replace(/::?-(webkit|moz)-[\w-]+/gi, '')
        .replace(/:(hover|active|focus|focus-within|focus-visible|visited|link|target)\b/gi, '');
      try {
        return document.querySelector(':is(' + subject + '):not([' + mark + '], [' + mark + '] *)') !== null;
      } catch (unknown) {
        return false;
      }
    };
    const look = rules => {
      for (const rule of rules) {
        if (found.length >= MostSelectors || ++looked > MostRules)
          return;
        if (rule.media && !matchMedia(rule.media.mediaText).matches)
          continue;
        if (rule.styleSheet)
          lookIn(rule.styleSheet);
        else if (rule.selectorText !== undefined && rule.style) {
          if (reachesOut(rule.selectorText))
            found.push(rule.selectorText);
        } else if (rule.cssRules)
          look(rule.cssRules);
      }
    };
    const lookIn = sheet => {
      let rules = null;
      try {
        rules = sheet.cssRules;
      } catch (unreadable) {
      }
      if (rules && !(sheet.media && sheet.media.mediaText && !matchMedia(sheet.media.mediaText).matches))
        look(rules);
    };
    box.setAttribute(mark, '');
    for (const element of box.querySelectorAll('style, link'))
      if (element.sheet)
        lookIn(element.sheet);
    box.removeAttribute(mark);
    return found;
  }
}
