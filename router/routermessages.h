// Zandrel Tessaly - GPL-3.0-or-later
#ifndef ROUTER_ROUTERMESSAGES_H
#define ROUTER_ROUTERMESSAGES_H

// Every text the router shows, in one place.

namespace router::messages {

// Gathers the router's user-visible texts as constants, so that wording can change without
// touching the code that shows it. Texts with a "%s" are filled by plain text replacement and not
// by printf, so each needs exactly that mark and no other escaping. The usage text breaks its
// lines with "\r\n", which the router turns into "\n" when it has to write to standard error. In
// the dialog's labels "&" stands before the access key.
inline constexpr const char* kCaption = "ZNDL Virtual Printer";
inline constexpr const char* kErrorCaption = "ZNDL Virtual Printer Error";

// The "%s" in the -cmd paragraph is meant to be read by the user: this text is shown as it stands
// and must not go through the replacement used for the two templates below.
inline constexpr const char* kUsage =
    "ZNDL Virtual Printer Router\r\n"
    "\r\n"
    "Usage: Router [-i | -u | -r | -c] [-cmd <command line>] [-to <time>]\r\n"
    "The Router is launched by the ZNDL Virtual Printer driver if, and only if, a printout is "
    "initiated by the user (as opposed to a ZNDL application doing a conversion to a TIFF image). "
    "The router receives the image data, writes it to a TIFF file, and then decides what to do "
    "with the TIFF file (e.g. let the user have it, or launch a ZNDL application to recognize "
    "it).\r\n"
    "\r\n"
    "Options:\r\n"
    "   -i : install the Router (sets it up so that the ZNDL Virtual Printer driver can launch the "
    "Router program)\r\n"
    "   -u : uninstall the Router\r\n"
    "   -c : configure the Router via a dialog box\r\n"
    "   -r : receive image data from the driver (this option is used only when the driver is "
    "launching the Router)\r\n"
    "   -cmd <command line> : set the command line that is executed when a file is received and "
    "no window exists to send it to. The command line should have a %s in it where the file name "
    "will be inserted.\r\n"
    "   -to <time> : exit the program after <time> milliseconds if a print job has not been "
    "started.";

// "%s" is the switch's name.
inline constexpr const char* kMissingArgument = "Switch /%s did not have its required argument.";
// "%s" is the argument.
inline constexpr const char* kIgnoredArgument = "Argument \"%s\" ignored.";

// Told by -i when no usable command is set and none of the known applications is found.
inline constexpr const char* kNoApplications = "No Zandrel applications are installed.";

inline constexpr const char* kNoSpooling =
    "The virtual printer does not support spooling. Go to the ZNDL Virtual Printer's Control "
    "Panel, choose the Advanced tab, and select \"Print directly to the printer\".";

inline constexpr const char* kAborted =
    "The printout was aborted before its end. The pages received so far have been kept.";
// "%s" is the file.
inline constexpr const char* kKeptInDocuments = "The printout has been saved as \"%s\".";
// "%s" is the file.
inline constexpr const char* kKeptAfterFailure =
    "The program started for the printout ended before it could open it. The printout has been "
    "saved as \"%s\".";

// The dialog's own title; message boxes use kCaption, so a new product name has to be entered in
// both.
inline constexpr const char* kSettingsCaption = "ZNDL Virtual Printer";
inline constexpr const char* kDefaultApplication = "Default &Application:";
inline constexpr const char* kColorReduction = "&Color Reduction:";
// Added to the list before kThorough, which gives it index 0, the stored value for fast reduction.
inline constexpr const char* kFast = "Fast";
inline constexpr const char* kThorough = "Thorough";
inline constexpr const char* kOk = "OK";
// Replaces kOk on the same button once Control has been held long enough.
inline constexpr const char* kBrowse = "Browse";
inline constexpr const char* kCancel = "Cancel";

}  // namespace router::messages

#endif  // ROUTER_ROUTERMESSAGES_H
