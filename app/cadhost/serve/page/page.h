// The browser host's page, built into cadhost: the HTML with its style sheet
// and script (page.html, page.css, page.js beside this header).
#ifndef RIRUDIR_APP_CADHOST_SERVE_PAGE_PAGE_H_
#define RIRUDIR_APP_CADHOST_SERVE_PAGE_PAGE_H_

// Zero-terminated UTF-8 texts in static storage.
const char* ServePageHtml();
const char* ServePageStyle();
const char* ServePageScript();

#endif  // RIRUDIR_APP_CADHOST_SERVE_PAGE_PAGE_H_
