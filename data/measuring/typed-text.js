// Lays out the page of a text typed into a text box, in the measuring
// browser, and reads the size of its box: its height (height true) or its
// width, in whole pixels.  The page is written into the browser's one page,
// whose policy runs no script of it; this function reaches it from outside.
async (page, boxId, height) => {
  await new Promise(resolve => {
    // What the last text left going is stopped first: a refresh it asked
    // for, coming while this text loads, leaves the load of this one never
    // told in Chromium, and its measure waiting without end.
    window.stop();
    document.open();
    // Set once the page is open: opening it takes away what listened.
    window.addEventListener('load', resolve, {once: true});
    document.write(page);
    document.close();
  });
  const box = document.getElementById(boxId);
  // A picture of another site, which the visitor's browser loads and the
  // measuring one may not, is given a stand-in of the size its attributes
  // give it (without both, it stays the sign a browser draws for a picture
  // it cannot show).
  const standIns = [];
  for (const picture of box.querySelectorAll('img')) {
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
  // A part of the text that its style hides and one of its scripts finds by
  // its id (a search box that the script shows) is measured shown, as a
  // visitor's browser, which runs the script, has it; a script that needs a
  // library the text loads from elsewhere ("$('#id')") most often finds
  // none beside the site's page, and leaves the part hidden.
  const scripts = [...box.querySelectorAll('script')].map(script => script.text).join('\n');
  const foundByScript = id => ['"', "'"].some(mark => scripts.includes('getElementById(' + mark + id + mark + ')'));
  for (const hidden of box.querySelectorAll('[id][style]')) {
    if (hidden.style.display === 'none' && foundByScript(hidden.id))
      hidden.style.removeProperty('display');
  }
  // Once the faces the page asks for are in, the size is read as the
  // page's box reads it: its border box, and what overflows it (the room a
  // line keeps under a picture alone in it, for the letters of its font).
  // A browser loads a face when a layout first needs it, which may be after
  // the page's load: each layout is made, and its faces waited for, until
  // one needs no face more.
  let border;
  do {
    border = box.getBoundingClientRect();
    await document.fonts.ready;
  } while (document.fonts.status !== 'loaded');
  border = box.getBoundingClientRect();
  return height ? Math.max(Math.ceil(border.height), box.scrollHeight)
                : Math.max(Math.ceil(border.width), box.scrollWidth);
}
