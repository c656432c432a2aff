// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_RIGHTBUTTONITEMS_H
#define APP_FRAMEFACE_RIGHTBUTTONITEMS_H

// The right mouse button menu's entries, in the order of its customize
// list and of the user's "RMBShow..." settings: the menu built for a
// document window and the list that chooses its entries both read them.

#include <array>

#include "app/frameface/commandids.h"

namespace app {

inline constexpr std::array<CommandId, 50> kRightButtonItems = {
    CommandId::mnuCutPopup, CommandId::mnuCopyPopup, CommandId::mnuPastePopup,
    CommandId::mnuEditUnderlyingTextPopup, CommandId::mnuRMBEditReplaceWord,
    CommandId::mnuReadPausePopup, CommandId::mnuGetDefinitionPopUp, CommandId::mnuGetSynonymsPopup,
    CommandId::mnuGetSyllablesPopup, CommandId::mnuGetWordPicturePopup,
    CommandId::mnuSpellWordsPopup, CommandId::mnuSpellCheckPopup, CommandId::mnuRightButtonZoom,
    CommandId::mnuRightButtonZoomIn10, CommandId::mnuRightButtonZoomOut10,
    CommandId::mnuRightButtonZoomMyZoom, CommandId::mnuRightButtonZoom75,
    CommandId::mnuRightButtonZoom100, CommandId::mnuRightButtonZoom200,
    CommandId::mnuRightButtonZoom300, CommandId::mnuRightButtonZoom400,
    CommandId::mnuRightButtonZoom500, CommandId::mnuRMBNote, CommandId::mnuRMBStickyNote,
    CommandId::mnuRMBStickyText, CommandId::mnuRMBNoteClose, CommandId::mnuRMBSound,
    CommandId::mnuRMBNoteDelete, CommandId::mnuRMBWPTrain, CommandId::mnuZoneEditorPopup,
    CommandId::mnuImageSelectorPopup, CommandId::mnuImageFillPopup,
    CommandId::mnuImageFillWhitePopup, CommandId::mnuImageFillBlackPopup,
    CommandId::mnuImageFillGrayPopup, CommandId::mnuImageFillBluePopup,
    CommandId::mnuImageFillGreenPopup, CommandId::mnuImageFillCyanPopup,
    CommandId::mnuImageFillRedPopup, CommandId::mnuImageFillMagentaPopup,
    CommandId::mnuImageFillYellowPopup, CommandId::mnuImageFillDarkBluePopup,
    CommandId::mnuImageFillDarkGreenPopup, CommandId::mnuImageFillDarkCyanPopup,
    CommandId::mnuImageFillDarkRedPopup, CommandId::mnuImageFillDarkMagentaPopup,
    CommandId::mnuImageFillDarkYellowPopup, CommandId::mnuImageFillDarkGrayPopup,
    CommandId::mnuImageFillPickPopup, CommandId::mnuHFEditorPopup};

}  // namespace app

#endif  // APP_FRAMEFACE_RIGHTBUTTONITEMS_H
