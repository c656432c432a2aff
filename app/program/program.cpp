// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/program.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/core/application.h"
#include "app/core/networkprefs.h"
#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/startup.h"
#include "app/core/users.h"
#include "app/core/preffilemodule.h"
#include "app/core/programstate.h"
#include "app/core/registrysettings.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/docwindow/docstatefacts.h"
#include "app/docwindow/documentcommands.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/docpropswindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/formatwindows.h"
#include "app/docwindow/linkedwindows.h"
#include "app/docwindow/predictionwindows.h"
#include "app/docwindow/spellingwindows.h"
#include "app/docwindow/underlyingwindows.h"
#include "app/docwindow/vocabularywindows.h"
#include "app/docwindow/windownotes.h"
#include "app/docwindow/scanwindows.h"
#include "app/docwindow/wordrefwindows.h"
#include "app/docwindow/writingwindows.h"
#include "app/ocrglue/zoneeditors.h"
#include "app/zones/zonecommands.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowstate.h"
#include "app/documents/formats/conversionwait.h"
#include "app/documents/formats/formatcommands.h"
#include "app/documents/formats/formats.h"
#include "app/documents/formats/formatsface.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/documents/model/conversion.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docprops/docpropsdialogs.h"
#include "app/docprops/printing.h"
#include "app/docprops/programprinting.h"
#include "app/extraction/documentextraction.h"
#include "app/extraction/extractioncommands.h"
#include "app/frame/appbarcommands.h"
#include "app/frame/frameports.h"
#include "app/frame/frameside.h"
#include "app/frame/hostforms.h"
#include "app/frame/keylayer.h"
#include "app/frame/framevoices.h"
#include "app/frame/frmmdi.h"
#include "app/frame/speechroute.h"
#include "app/frame/startupwindows.h"
#include "app/frame/writingcommands.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/network/connection.h"
#include "app/network/frmmapi.h"
#include "app/network/networkcommands.h"
#include "app/network/networkmodule.h"
#include "app/network/serverstore.h"
#include "app/modes/lockcommands.h"
#include "app/modes/programservices.h"
#include "app/modes/statefacts.h"
#include "app/modes/statemodule.h"
#include "app/ocrglue/correctionlist.h"
#include "app/ocrglue/extractionwindows.h"
#include "app/ocrglue/ocrglue.h"
#include "app/ocrglue/twopage.h"
#include "app/ocrglue/windowsearch.h"
#include "app/ocrglue/windowwords.h"
#include "app/online/browserlink/browserlink.h"
#include "app/online/browserlink/frmappintegration.h"
#include "app/online/browserlink/webcommands.h"
#include "app/online/front/onlinebooks.h"
#include "app/online/front/onlinecommands.h"
#include "app/online/front/onlinecontrols.h"
#include "app/online/front/reference.h"
#include "app/online/front/referencewindows.h"
#include "app/options/optionswindow.h"
#include "app/prediction/legacydatabase.h"
#include "app/prediction/wpmodule.h"
#include "app/pageview/frameview.h"
#include "app/pageview/magnifiercommands.h"
#include "app/pageview/pagecommands.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/pageviewinstall.h"
#include "app/pageview/printpictures.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/windowmagnifiersource.h"
#include "app/prediction/predictioncommands.h"
#include "app/prediction/predictionface.h"
#include "app/prediction/predictionwindows.h"
#include "app/reading/audioexport/mp3module.h"
#include "app/reading/audioexport/programexportframe.h"
#include "app/reading/audioexport/spoolermachine.h"
#include "app/reading/listeditors/listeditors.h"
#include "app/reading/listeditors/programeditorframe.h"
#include "app/highlights/documenthighlights.h"
#include "app/highlights/highlightcommands.h"
#include "app/notes/notecommands.h"
#include "app/bubblenotes/teachernotewindows.h"
#include "app/ocrglue/windownotespage.h"
#include "app/voicenotes/voicenotecommands.h"
#include "app/voicenotes/programvoicenotes.h"
#include "app/voicenotes/voicenotes.h"
#include "app/options/optionscommands.h"
#include "app/options/programoptionsports.h"
#include "app/reading/engine/reading.h"
#include "app/reading/voices/readmenus.h"
#include "app/textedit/autobackup.h"
#include "app/textedit/paragraphcommands.h"
#include "app/textedit/speaktyping.h"
#include "app/textedit/textboxmodule.h"
#include "app/toolbars/toolbarcommands.h"
#include "app/toolbars/backcolor.h"
#include "app/toolbars/quickpicks.h"
#include "app/toolbars/toolbars.h"
#include "app/toolbars/toolbarsubsystem.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/readingcommands.h"
#include "app/reading/engine/windowdocuments.h"
#include "app/reading/voices/programvoices.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/reading/voices/voices.h"
#include "app/reading/voices/speechcontrol.h"
#include "app/reading/voices/voicechoice.h"
#include "app/scanocr/capture.h"
#include "app/scanocr/scanoptimize.h"
#include "app/scanocr/filequeue.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/scanocrports.h"
#include "app/spelling/autospell.h"
#include "app/spelling/programspelling.h"
#include "app/spelling/spellcheck.h"
#include "app/spelling/spellingdialogs.h"
#include "app/thumbnails/miniarathumbnails.h"
#include "app/thumbnails/thumbnailmodule.h"
#include "app/underlying/editcache.h"
#include "app/underlying/editocr.h"
#include "app/underlying/underlyingcommands.h"
#include "app/vocabulary/vocabularycommands.h"
#include "app/vocabulary/programvocabulary.h"
#include "app/vocabulary/vocabularylists.h"
#include "app/wordref/corestore.h"
#include "app/wordref/dictionarypagereading.h"
#include "app/wordref/programwordref.h"
#include "app/wordref/wordreference.h"
#include "controls/conversion/transmutoctrl.h"
#include "outside/keycapture/keycapture.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "outside/richtext/textservices.h"
#include "platform/core/eventloop.h"
#include "platform/core/thread.h"
#include "platform/forms/runtime.h"
#include "controls/speech/engines/audiofile/audiofileengine.h"
#include "controls/speech/engines/dispatcher/speechdispatcherengine.h"
#include "controls/speech/engines/espeakvoices.h"
#include "controls/speech/engines/hardware/hardwareengines.h"
#include "outside/gamepad/eventsoundplayer.h"

namespace program {
namespace {

// Every part of the program, made in the order of their needs and torn
// down in the reverse.  Where two parts ask for each other (the windows'
// neighbours hold the page view's, reading's and recognition's ports, and
// those reach the windows through the neighbours), the later one is bound
// by reference and used only once the whole program is made.
struct Program {
  Program(RunHooks hooks, app::Dialogs& programDialogs)
      : dialogs(programDialogs),
        voices(voiceNeighbours, voiceParts, modes, prefs),
        pageView(documents, windowNeighbours, thumbnails, side.PageViewControls(), windowState,
                 {zones, search, textWindows, feedback, prefs}),
        modes({stateFacts, modeActions, modeHost, &side.ModeToolbars(), &side.ModeControls(), &link,
               &side.ModeCommandBar()}),
        magnifierSource(pageView.Site(), side),
        magnifier(magnifierSource),
        highlights({windowTags, dialogs, frameView}, documents, windowNeighbours, modes, search,
                   magnifier, &voiceNotes.Notes()),
        reading(documents, highlights, highlights, highlights,
                notes, voices.Engine(), modes, readingPage, &magnifier,
                &textWindows, &voiceNotes.Notes(), &optionsWindow),
        network({&dialogs, &toolbars, &reading.Face(), {}}, modes),
        mail({&dialogs, &windows, &reading.Face(), {}, {}}),
        zones(documents, windowNeighbours, windowTags, side.Face(), pageView.Site(), ocr, feedback),
        ocr(documents, windowNeighbours, pageView.Site(), &corrections, &scanOptimizer, &zones,
            &underlyingEditor, &feedback, &editCache),
        vocabulary(predictionModule, predictionWindows, frameView, vocabularyWindows, extraction,
                   spelling.Check(), textWindows, voices.Engine(), modes, documents, users, prefs),
        windowNeighbours(docwindow::DocWindowPortSet{.pageView = windowPageView.get(),
                                          .reading = &reading.WindowReadingPorts(),
                                          .highlight = &highlights,
                                          .notes = &notes,
                                          .ocr = &ocr.WindowReadingPorts(),
                                          .spelling = &spelling.AutoSpell(),
                                          .toolbars = &toolbars,
                                          .online = &onlineReference,
                                          .thumbnails = ThumbnailModule::ThumbnailControls(documents),
                                          .writing = &writing,
                                          .backups = &backups,
                                          .typing = &typing,
                                          .printing = &printing,
                                          .frame = &side,
                                          .noteDefaults = &extraction,
                                          .magnifier = &magnifier,
                                          .modes = &modes,
                                          .state = &windowState,
                                          .documents = &documents,
                                          .annotationKinds = annotationKinds,
                                          .voiceNotes = &voiceNotes.Notes(),
                                          .prediction = &predictionModule,
                                          .extraction = &extraction,
                                          .vocabulary = &vocabulary.Lists(),
                                          .replaceDialog = &search,
                                          .findObject = &highlights,
                                          .noteBoxes = &predictionDocuments,
                                          .browser = &linkedWindows,
                                          .serverLog = &users}),
        windows(windowNeighbours, &side.Face()),
        wordRef({wordRefWindows, wordRefWindows, windows, dialogs, side.Face(), reading.Face(),
                 voices.Engine(), voices, voices, magnifier, modes, modes, modes, spelling.Face(),
                 wordRefStore}),
        toolbars({side.ToolbarFrame(), side.CommandTools(), windows, pageView,
                  network.Store(), side, spelling.AutoSpell(), reading.Face(), modes,
                  feedback, dialogs, prefs, app::Paths.UserDocumentFolder},
                 side, pageView, hooks.gamePads(), zt::gamepad::MakeDesktopSoundPlayerOnFirstSound(),
                 zt::EventLoop::Ui()),
        optionsPorts{optionsProgram, documents.Dialogs(), voices, link, side, side.Bars(),
                     toolbars, toolbars.RecentFiles(), toolbars.BackColor(), voices.Engine(),
                     voices.VoiceSpeechPorts(), windows, pageView, ocr, scanning,
                     spelling.Check(), spelling.AutoSpell(), spelling.Face(), predictionWindows,
                     modes, modes, reading.Engine(), backups, typing,
                     magnifier, voices.Commands(), ocr.TwoPage(), predictionModule, users,
                     extraction},
        frameNeighbours{windows,  frameView,      reading.Face(), voices,   modes,
                        settingsOwners, usageLog,  users,          feedback, voices.Languages(),
                        dialogs,  reset,          prefs},
        receivers{reading.Face(), windows},
        link(linkedWindows, reading.Face(), voices.Engine(), side, dialogs, appBarCommands),
        formats({documents, formatWindows, windows, pageView, extraction, side}, modes,
                conversion) {
    frameNeighbours.keyCapture = &keyCapture;
    frameNeighbours.keys = &keyNeighbours;
    frameNeighbours.wordRef = &wordRef.Face();
    receivers.pronunciationTest = &listEditors;
    frameNeighbours.toolbars = &toolbars;
    frameNeighbours.options = &optionsWindow;
    frameNeighbours.lockFeatures = &lockFeatures;
    frameNeighbours.network = &network;
    frameNeighbours.mail = &mail;
    frameNeighbours.online = &onlineBooks;
    frameNeighbours.formats = &formats;
    frameNeighbours.host = &hostNeighbours;
    receivers.syllables = &wordRef.Face();
    receivers.dictionaryPage = &wordRef.PageReading();
    reading.AddObserver(&wordRef.PageReading());
    frameNeighbours.spelling = &spelling.Face();
    frameNeighbours.prediction = &predictionWindows;
    frameNeighbours.web = &link;
    frameNeighbours.highlights = &highlights;
    frameNeighbours.magnifier = &magnifier;
    frameNeighbours.search = &search;
    frameNeighbours.writing = &writingRow;
    frameNeighbours.vocabulary = &vocabulary.Lists();
    frameNeighbours.notes = &notes;
    frameNeighbours.voiceNotes = &voiceNotes.Notes();
    frameNeighbours.commands = &commands;
    modeActions.textBoxes = &textWindows;
    modeActions.language = &writing;
    modeActions.quickPicks = &toolbars.RecentFiles();
    modeActions.backColor = &toolbars.BackColor();
    modeActions.prediction = &predictionModule;
    modeActions.footnotes = &notes;
    modeActions.sounds = &voiceNotes.Notes();
    modeActions.browser = &link;
    modeActions.lists = &vocabulary.Lists();
    modeActions.online = &onlineBooks;
    modeActions.spellAsYouType = &spelling.AutoSpell();
    modeActions.readingLanguage = &voices.Engine();
    // The parts beside the windows whose facts the command sets read.
    modes.owners = {.editors = &windows,
                    .notes = &notes,
                    .voiceNotes = &voiceNotes.Notes(),
                    .scanning = &scanning};
    documents.later = {.formats = &formats,
                       .conversion = &textConversion,
                       .recentFiles = &toolbars.RecentFiles(),
                       .toolbars = &toolbars.Module(),
                       .server = &network,
                       .usageLog = &users,
                       .prediction = &predictionModule};
    // The windows' texts lent by the browser link, made after reading, and
    // their selection mirrors over the link's form.
    reading.Documents().lending = &linkedWindows;
    linkedWindows.Bind(link.Ports(), link.Form());
    voiceParts.reading = &reading.Face();
    voiceParts.users = &users;
    voiceParts.scanning = &ocr;
    voiceParts.language = &writing;
    voiceParts.appBar = &link;
    spelling.AddCommands(commands);
    WPModule::AddPredictionCommands(commands, predictionWindows);
    Extraction::AddExtractionCommands(commands, extraction, side);
    Highlight::AddHighlightCommands(commands, highlights, {windows, windows, users});
    zones::AddZoneCommands(commands, zones, windows);
    underlying::AddUnderlyingCommands(commands, underlyingEditor);
    SoundModule::AddVoiceNoteCommands(commands, voiceNotes.Notes(),
                                      {windows, side, frameNeighbours.reading});
    pageview::AddMagnifierCommands(commands, magnifier, side);
    pageview::AddPageViewCommands(commands, frameView, {windows, modes.Facts()},
                                  {highlights, modes, modes});
    docwindow::AddDocumentCommands(commands, documents, windows,
                                   {modes, modes.Facts(), voiceNotes.Notes(),
                                    reading.WindowReadingPorts()});
    DocProps::AddDocPropsCommands(commands, docProps, side);
    TextBoxModule::AddSearchCommands(commands, search, {side, windows});
    TextBoxModule::AddParagraphCommands(commands, {windows, side, formatting, writingWindows});
    Toolbars::AddToolbarCommands(commands, toolbars, side, predictionWindows);
    fileFormats::AddFormatCommands(commands, formats, windows, magnifier, users);
    Options::AddOptionsCommands(commands, optionsWindow,
                                {reading.Face(), predictionWindows, windows, side}, magnifier);
    app::AddLockCommands(commands, lockFeatures,
                         {reading.Face(), predictionWindows, windows, side, magnifier});
    audioexport::AddAudioCommands(commands, audioExport, listEditors, windows, reading.Face());
    wordRef.AddCommands(commands);
    Vocabulary::AddVocabularyCommands(commands, vocabulary.Lists());
    Notes::AddNoteCommands(commands, notes, {windows, side, voiceNotes.Notes()});
    captureModule::AddScanCommands(
        commands, {scanning, ocr.TwoPage(), scanOptimizer, windows, scanWindows}, modes);
    Online::AddOnlineCommands(commands, onlineBooks, onlineReference, side, referenceWindows);
    NetworkModule::AddNetworkCommands(commands, mail, reading.Face(), windows);
    browserlink::AddWebCommands(commands, link, side);
    Reading::AddReadingCommands(commands, frameNeighbours.reading, frameNeighbours.voices,
                                voices.Languages(), modes, side, prefs);
    receivers.spelling = &spelling.Face();
    receivers.vocabularySearch = &vocabulary.Lists();
    receivers.bubbleNote = &bubbles;
    // The start-up windows, over the frame's neighbours; then the message
    // box and the file dialogs over the voices, the magnifier and the frame;
    // the preference files ask the classroom server's store from now on.
    startup = std::make_unique<mainframe::ProgramWindows>(frameNeighbours, side, receivers,
                                                          voices.Speech(),
                                                          std::move(hooks.frameShown));
    frameNeighbours.startup = startup.get();
    dialogsOver = std::make_unique<app::Dialogs::Over>(dialogs, dialogPorts);
    prefs.server = &network.Store();
    hooks.partsMade({ocr, documents, link.AppBarWindow()});
  }
  ~Program() {
    // The frame and its windows go first; the voices last, while the UI
    // loop still stands.
    magnifier.Unload();
    startup.reset();
    dialogsOver.reset();
    prefs.server = nullptr;
    voices.Engine().ReleaseSpeechControl();
  }

  // The message box and the file dialogs, handed to every part that shows
  // one; they ask the voices, the magnifier and the frame (dialogPorts)
  // only once the program is made.
  app::Dialogs& dialogs;
  // The user's preference files, handed to every part that reads or
  // writes the user's settings; the classroom server's store (the network
  // client's, made later) shadows them once the program is made, and no
  // longer while it goes.
  PrefFileModule::PrefFiles prefs;

  // The frame's share of the voices' neighbours before the voices, which
  // hold them; the frame is asked only once the program is made.
  mainframe::FrameVoicePorts voiceNeighbours{documents, side, modes};
  // Reading, the usage log, recognition, the writing row and the app bar
  // once they are made.
  vocalonModule::VoiceParts voiceParts;
  // Made before every part that speaks: the windows' spoken feedback is
  // theirs.
  vocalonModule::ProgramVoices voices;
  app::SpeechPorts& feedback = voices.VoiceSpeechPorts();
  // The procedures of the commands, which each subsystem adds for its own
  // and the frame's dispatcher runs; what they say goes to the voices.
  app::CommandRegistry commands{feedback, dialogs};
  // The annotation kinds of the windows' page image controls (their own
  // library's), handed to the windows' neighbours.
  const std::shared_ptr<Docuvant::IAnnotationFactory> annotationKinds =
      Docuvant::MakeAnnotationKinds();
  // The windows' state the page view and the document windows share, the
  // frame's side and the page view first: the page view's site is handed
  // to most of the parts below.
  docwindow::WindowState windowState;
  // The open-documents table, handed to every part that walks the open
  // documents, with its own answers, and what it asks of recognition
  // (with the editors of recognised pages), the frame, the page view and
  // the modes: the parts those reach are asked only once the program is
  // made.  The parts made later (formats, conversion, toolbars, network,
  // prediction) are handed on in the constructor's body.
  app::StoredDocAnswers docAnswers{documents};
  app::Documents documents{{docAnswers, dialogs, prefs, textWindows, ocr, ocr, side, frameView,
                            modes, highlights}};
  // The windows by their tag, over the table: before every part that
  // finds a window by it (the highlights first).
  docwindow::TagWindows windowTags{documents};
  mainframe::FrameSide side;
  // The text box operations over the windows and the frame's controls,
  // with the pointer over every window: before the parts that set it; the
  // windows, made later, are asked only from its operations.
  TextBoxModule::TextWindows textWindows{windows, side.TextControls()};
  pageview::ProgramPageView pageView;
  // The page view as the frame asks it, and its status line.
  pageview::FrameView frameView{pageView.Site()};
  // What reading asks of the windows' page view.
  ocrglue::WindowReadingPage readingPage{pageView.Site()};
  // The mode state next, so that every part that changes or reads the
  // tools' states is handed it as it is made and goes before it; the
  // parts its facts and actions reach are asked only once the program is
  // made.
  docwindow::DocumentStateFacts stateFacts{pageView.Site().Windows(), documents};
  // What the command sets ask to act: the document windows, the page view
  // and the status bar now, the parts made later once the program is made.
  docwindow::DocumentStateActions windowActions{documents};
  app::StateActions modeActions{.windows = &windowActions, .view = &pageView, .status = &side.Face()};
  app::ProgramServices modeHost{side};
  app::Modes modes;
  // The teacher's Lock Features window, which its command and the key
  // layer share.
  app::LockFeaturesWindow lockFeatures{modes, feedback};
  pageview::WindowMagnifierSource magnifierSource;
  pageview::MagnifierWindow magnifier;
  // Before the notes, the highlights and reading, which ask them, and the
  // windows' neighbours, which hand them on and through which they reach
  // reading and the notes once the program is made.
  SoundModule::ProgramVoiceNotes voiceNotes{
      documents, windowTags, windowNeighbours, side.Face(), voices.Engine(), modes, prefs};
  // Before reading, which meets its bubble notes, and the windows'
  // neighbours, which hand its windows' notes on: the bubble and the
  // teacher's editor with the bubble's voice, the notes' view of the page.
  TeacherNotes::TeacherNoteWindows bubbles{voices.Engine()};
  ocrglue::WindowNotesPage notesPage{pageView.Site(), documents};
  docwindow::WindowNotes notes{side.Face(), modes,   pageView.Site().Windows(), documents,
                               bubbles,     notesPage, &voiceNotes.Notes(),     &textWindows};
  // Before reading and spelling, which ask them; they find a document's
  // window by its tag (the windows', made later) and say what they did on
  // the frame's status line (the page view's).
  Highlight::DocumentHighlights highlights;
  Reading::ProgramReading reading;
  // The classroom network client after reading, which it stops when the
  // server is lost, and before every part that logs usage events: those
  // are handed it as the log-on and the usage events ask it.  Its
  // messages show in the program's message box; the toolbars, made later,
  // apply the sets the server names.
  NetworkModule::Client network;
  app::UserPorts& users = network;
  // Mailing the active document, over the document windows (made later)
  // and the text reading finds on a page.
  frmMAPI mail;
  ThumbnailModule::ProgramThumbnails thumbnails{documents};
  ocrglue::CorrectionList corrections;
  ocrglue::ZoneEditors zones;
  // The underlying text of image pages: the edit mode over the windows
  // and the word layer, and the words edited before a page is recognised
  // again with their conflict dialog; recognition is handed both.
  docwindow::UnderlyingEditWindows underlyingWindows{windowNeighbours, windowTags, voices.Engine()};
  EditOCR::Editor underlyingEditor{underlyingWindows, feedback};
  docwindow::UnderlyingCacheWindows editCacheWindows{windowNeighbours, windowTags, side.Face(), dialogs};
  CacheOCREditsModule::EditCache editCache{editCacheWindows};
  ocrglue::ProgramOcr ocr;
  // The windows' words, as spelling's and word prediction's windows read
  // them.
  ocrglue::WindowWords windowWords{windowNeighbours, documents, windowTags};
  // Spelling and the vocabulary lists before word prediction, which asks
  // their check and lists: they are handed prediction's module (the
  // lists' engine, the children's word list, the dictionary) and windows,
  // made after them, and ask those only once the program is made.
  docwindow::SpellingWindows spellingWindows{windowNeighbours, windowTags, windowWords,
                                             underlyingEditor, highlights, textWindows};
  Spelling::ProgramSpelling spelling{{.frame = &side,
                                      .boxes = &dialogs,
                                      .locks = &modes,
                                      .documents = &spellingWindows,
                                      .reading = &reading.SpellingReading(),
                                      .tags = &highlights,
                                      .words = &spellingWindows,
                                      .speech = &voices.Engine(),
                                      .search = &spellingWindows,
                                      .predictionWords = &predictionModule,
                                      .corrections = &corrections,
                                      .voice = &voices.Engine(),
                                      .status = &side.Face(),
                                      .pointer = &textWindows,
                                      .prediction = &predictionWindows,
                                      .serverLog = &users},
                                     prefs};
  docwindow::VocabularyWindows vocabularyWindows{windowNeighbours, windowWords};
  Vocabulary::ProgramVocabulary vocabulary;
  // The windows as word prediction asks them; the note boxes of a page's
  // notes, which the windows hand the module (which answers their typing).
  docwindow::PredictionDocWindows predictionDocuments{windowNeighbours, windowTags, windowWords};
  const WPModule::PredictionPorts predictionPorts{.documents = &predictionDocuments,
                                                  .frame = &side,
                                                  .speech = &voices.Engine(),
                                                  .vocabulary = &vocabulary.Lists(),
                                                  .bar = &modes,
                                                  .check = &spelling.Check(),
                                                  .status = &side.Face(),
                                                  .pointer = &textWindows,
                                                  .serverLog = &users,
                                                  .boxes = &dialogs,
                                                  .settings = &prefs,
                                                  .files = &docAnswers};
  // The legacy database the module converts.
  WPModule::JetDatabaseReader predictionLegacy;
  WPModule::WordPrediction predictionModule{predictionPorts, &predictionLegacy};
  // Word prediction's face to the frame: the switch, the window, the list
  // manager.
  WPModule::PredictionWindows predictionWindows{predictionModule, predictionPorts};
  // The text windows the writing row and the typing work in.
  docwindow::WritingWindows writingWindows{windowTags};
  // The text windows' timed backups over the document windows, and
  // speak-as-you-type in the writing row's windows, before the windows'
  // neighbours, which hand them on; the windows, made after, are asked
  // only once the program is made.
  TextBoxModule::TextAutoBackup backups{windows, windows, side.Face()};
  SpeakTyping::SpeakTyping typing{writingWindows, writingWindows, reading.Engine(),
                                  windows,        voices.Engine(), prefs};
  std::unique_ptr<docwindow::WindowPageViewPorts> windowPageView =
      pageview::MakeWindowPageViewPorts(pageView.Site(), documents);
  docwindow::DocWindowPorts windowNeighbours;
  docwindow::DocumentWindows windows;
  // The conversion control (foreign documents to RTF), which the formats
  // hold: a conversion that takes a moment shows its window, with Cancel.
  transmuto::CTransmutoCtrl conversion{nullptr, fileFormats::ConversionWindowWait()};
  // The online books and reference controls, each made at its first use.
  Online::OnlineControls onlineControls;
  // Scanning over the document windows as a scan meets them, the frame,
  // the file recognition queue and recognition, with the user's scan
  // settings and the machine's; the user's scanner is kept for this
  // computer of the classroom network.
  docwindow::ScanWindows scanWindows{windows, windowTags};
  varModule::UserMachineSettings machineSettings;
  captureModule::Capture scanning{{prefs, machineSettings, network.GetConnection(), side, documents,
                                   scanWindows, modes, dialogs, zt::EventLoop::Ui().GetClock(),
                                   ocr.Files(), ocr, textWindows}};
  // The scanner optimisation run, which hears of the scans that fail;
  // recognition, made before, asks it once the program is made.
  captureModule::ScanOptimizer scanOptimizer{{scanning, scanWindows, dialogs, ocr}};
  // Whom the frame's hidden host form asks: the scan run, reading, the
  // magnifier, the usage log, the documents' windows, the modes.
  app::HostNeighbours hostNeighbours{scanning, reading.Face(), reading.Face(), magnifier,
                                     users,    windows,        modes};
  // The usage-log reports' window and wait.
  app::UsageLogPorts usageLog{windows, side};
  // The word reference's store over the application core, and the
  // dictionary windows among the document windows, whose pages take the
  // store's colours.
  LexicalModule::CoreStore wordRefStore{users, prefs};
  docwindow::WordRefWindows wordRefWindows{windows, windowNeighbours, wordRefStore};
  LexicalModule::ProgramWordRef wordRef;
  // The toolbars, the game pads with their event sounds: the frame's side
  // runs the pad's commands, the page view moves on its pages.
  Toolbars::ToolbarSubsystem toolbars;
  // The Options dialog's ports: the program's help, preference files and
  // browser, and each neighbour that answers its own (in the constructor).
  Options::ProgramOptionsPorts optionsProgram{prefs};
  Options::OptionsPortSet optionsPorts;
  // The one Options dialog, the frame's way to it.
  Options::OptionsWindow optionsWindow{optionsPorts, side};
  mainframe::FramePorts frameNeighbours;
  mainframe::SpeechRoutePorts receivers;
  // Audio export over the document windows, reading, the voices, the frame
  // and this machine's spooler; the list editors over the voices' and the
  // recognition's lists, spelling's add-correction dialog and the frame.
  // Audio export's commands open both; the pronunciation test hears its
  // speech through the speech routing.
  audioexport::ProgramExportFrame exportFrame;
  audioexport::SpoolerMachine spooler;
  audioexport::MP3Module audioExport{
      {&windows, &reading.Face(), &voices.Engine(), &exportFrame, &side, &spooler, &dialogs}};
  listeditors::ProgramEditorFrame editorFrame;
  listeditors::ListEditors listEditors{{&voices.Engine(), &corrections, &voices.Engine(), &windows,
                                        &corrections, &spelling.Face(), &editorFrame, &side,
                                        &reading.Face(), &feedback, &dialogs}};
  // The windows the browser link lends texts: reading, made before, mirrors
  // a lent text's reading through them; the windows send the add-on texts through them.
  docwindow::LinkedTextWindows linkedWindows{windows, windowTags};
  // Read the Web and the other programs read; the app bar's commands,
  // made after it, are bound by reference.
  browserlink::BrowserLink link;
  // What the app bar's buttons run: the frame's commands and boxes on the
  // window read.
  mainframe::AppBarCommands appBarCommands{side, link.Form(), linkedWindows, link.Bar(),
                                           voices.Engine()};
  // The key capture control (the keys of the program's windows first, the
  // system-wide hot keys through the X server) and whom its rules ask.
  zt::keycapture::Trapsel keyCapture;
  mainframe::KeyNeighbours keyNeighbours{
      modes.Facts(),    highlights,       zones,    underlyingEditor,
      extraction,       frameView,        windows,  vocabulary.Lists(),
      spelling.Check(), editCacheWindows, scanning, link.SelectionReading()};
  // The online books and reference over the windows as the reference
  // window names them, whose busy pointer the books' searches show too;
  // the reference is the windows' online ports.
  Online::ReferenceWindows referenceWindows{documents, windows, windowTags, side.Face()};
  Online::OnlineBooks onlineBooks{
      {onlineControls, windows, &side.Face(), &feedback, &referenceWindows}, modes, dialogs, prefs};
  Online::OnlineReference onlineReference{onlineControls, referenceWindows, reading.Face(), modes};
  // The formats over the windows, the page view, extraction (made after
  // the formats and asked only as they run) and the frame's web reading.
  docwindow::FormatWindows formatWindows{windows, windowNeighbours, side.Face()};
  fileFormats::Formats formats;
  // The documents' conversion of foreign files, by the control the
  // formats were made with.
  app::ControlConversion textConversion{conversion};
  // The document properties dialogs, their commands' face, over the
  // windows as they see them.
  docwindow::DocPropsWindows docPropsWindows{documents, windowTags, side, feedback, prefs};
  DocProps::DocPropsDialogs docProps{docPropsWindows,   modes, side.Face(), feedback,
                                     toolbars.Module(), side};
  ocrglue::WindowSearch search{documents,  windows,     windowTags,       pageView.Site(), reading,
                               highlights, corrections, spelling.Check(), highlights};
  // The selection's formatting in the writing row's windows.
  TextBoxModule::SelectionFormatting formatting{writingWindows,
                                                zt::forms::Runtime::TwipsPerPixelY};
  mainframe::WritingRow writing{side, writingWindows, formatting};
  mainframe::FrameWriting writingRow{writingWindows, formatting, writing};
  ocrglue::ExtractionWindows extractionWindows{pageView.Site(), documents, windowTags,
                                              reading.Engine(), feedback, prefs};
  Extraction::DocumentExtraction extraction{
      documents,
      extractionWindows,
      {reading.Face(), notes, formats, ocr.WindowReadingPorts().Layer().Ports(),
       textWindows, spelling.AutoSpell()},
      windows,
      side,
      notes,
      feedback,
      ocr.PagePool()};
  // Printing over the windows' pages as the page view loads them; the
  // highlight options and the printed lists are extraction's.
  pageview::WindowPrintPictures printPictures{pageView.Site(), windowTags, highlights};
  Printing::ProgramPrinting printing{printPictures, extraction,    side,  side.Face(),
                                     notes,         extraction,    modes, documents,
                                     feedback,      ocr.PagePool()};
  // What the frame's load resets the program state with: the frame's
  // screen, two-page scanning, spelling's dialect.
  app::ResetPorts reset{side, scanning, spelling};
  // Whom the settings load hands each follow-up and asks each check: the
  // part that keeps the value or reads its rows.
  app::SettingsOwners settingsOwners{wordRef.Face(),        voices.SettingsFollowUps(),
                                     voices.Languages(),    highlights,
                                     side,                  scanning,
                                     ocr,                   typing,
                                     frameView,             modes,
                                     network.Store(), users,
                                     spelling.AutoSpell(),  extraction,
                                     textWindows};
  // What the message box and the file dialogs ask once the program is
  // made: the voices, the magnifier, the frame's window.
  app::DialogPorts dialogPorts{voices.VoiceSpeechPorts(), magnifier, side};
  // Made last, in the constructor's body, and gone first: the start-up
  // windows (the frame), the message box's and file dialogs' ports.
  std::unique_ptr<mainframe::ProgramWindows> startup;
  std::unique_ptr<app::Dialogs::Over> dialogsOver;
};

}  // namespace

int RunProgram(int argc, char** argv, RunHooks hooks) {
  std::vector<std::string> args;
  if (!varModule::TakeProgramArguments(argc, argv, args)) return 0;
  LexicalModule::ProgramReporter reporter;
  // The speech control's engines: espeak-ng, recorded voices, the
  // synthesizers on serial ports and in loadable libraries, and the
  // desktop's speech service.
  vocalon::RegisterEspeakEngine();
  vocalon::RegisterAudioFileEngine();
  vocalon::RegisterHardwareEngines();
  // Starting the desktop speech service takes a second or more of the
  // machine, and the window needs none of it: it starts when a voice
  // first speaks.
  vocalon::RegisterSpeechDispatcherEngine(vocalon::ServiceStartTime::kWhenAsked,
                                          {.connector = hooks.speechService});
  zt::forms::Runtime::Start(argc, argv);
  // The settings list the voices and make one before the main window's
  // first paint; espeak-ng loads, lists its voices and loads its
  // synthesiser meanwhile on a core of its own.  Started after the window
  // system's own libraries are loaded, which would otherwise wait for the
  // loader behind it.
  zt::Thread espeakLoad([] { vocalon::PrepareEspeak(); });
  // The message box and the file dialogs, standing alone until the
  // program's parts are made; the road of every notice.
  app::Dialogs dialogs;
  varModule::MessageBoxNotices messageBox{dialogs};
  // The page image's text notes draw through the windowless text box.
  zt::richtext::RegisterWindowlessTextServices();
  int rc = 0;
  {
    Program program(std::move(hooks), dialogs);
    rc = varModule::Main(args, *program.startup, program.users, program.predictionWindows,
                         program.prefs);
  }
  varModule::SayWhatHappened(rc);
  return rc;
}

}  // namespace program
