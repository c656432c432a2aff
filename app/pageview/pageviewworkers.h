// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_PAGEVIEWWORKERS_H
#define APP_PAGEVIEW_PAGEVIEWWORKERS_H

// Registers the page view's procedures with the main frame as workers
// "<Module>.<Procedure>" (mainframe/frameworkers.h), through which the
// frame's commands reach them.  What each worker reads of its call:
//   number  a tag (0: the active window), a percent, a size or colour code
//   flag    on/off, for image
//   text    a status text, a page box text
// and gives back: a number (a page, an RGB value, 1/0 for yes/no); the
// page box parser leaves the displayed number in call.number.
void RegisterPageViewWorkers();

#endif  // APP_PAGEVIEW_PAGEVIEWWORKERS_H
