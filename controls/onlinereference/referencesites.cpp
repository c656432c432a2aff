// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/referencesites.h"

#include "controls/onlinereference/britannicasite.h"
#include "controls/onlinereference/columbiasite.h"
#include "controls/onlinereference/mwmedicalsite.h"
#include "controls/onlinereference/wikipediasite.h"
#include "controls/onlinereference/wordreferencesite.h"

namespace lexiqua {

// Builds the control's site list; the order of the Add calls is the order of the item numbers, so
// moving one renumbers the sites after it. Every site gets the same weak control reference and
// settings. The Wikipedia editions share one class and differ in the host, name, not-found phrase
// and language number passed to it.
CReferenceSites::CReferenceSites(std::weak_ptr<CLexiquaCtrl> control, const ReferenceSettings& s) {
  const auto& c = control;
  // The host is the code put before the configured domain: "de" gives "de.wikipedia.org" with the
  // default.
  auto wiki = [&](const char* code, const char* name, const char* notFound, int16_t lang) {
    return std::make_shared<CWikipediaReferenceSite>(c, s, std::string(code) + "." + s.wikipediaDomain,
                                                     name, notFound, lang);
  };
  sites_.Add(std::make_shared<CColumbiaEncyclopediaSite>(c, s));
  sites_.Add(wiki("en", "Wikipedia (English)", "No page with that title exists", 9));
  sites_.Add(std::make_shared<CBritannicaConciseReferenceSite>(c, s));
  sites_.Add(std::make_shared<CBritannicaFullReferenceSite>(c, s));
  sites_.Add(std::make_shared<CBritannicaStudentReferenceSite>(c, s));
  sites_.Add(std::make_shared<CColumbiaQuotationsSite>(c, s));
  sites_.Add(wiki("de", "Wikipedia (Deutsch)", "Es existiert kein Artikel mit diesem Namen", 7));
  // The literal is split before "culo" because a hex escape takes every hex digit that follows,
  // and "c" is one.
  sites_.Add(wiki("es", "Wikipedia (Espa\xC3\xB1ol)", "No hay coincidencias de t\xC3\xADtulo de art\xC3\xAD" "culo", 10));
  sites_.Add(wiki("fr", "Wikipedia (Fran\xC3\xA7" "ais)", "Aucune page avec ce titre n'existe", 12));
  sites_.Add(wiki("it", "Wikipedia (Italiano)", "Non esiste una pagina con questo titolo esatto", 16));
  sites_.Add(wiki("nl", "Wikipedia (Nederlands)", "Er bestaat geen pagina met deze titel", 19));
  // The two language numbers swap with the direction: 10, 9 into Spanish here, 9, 10 into English
  // in the next.
  sites_.Add(std::make_shared<CWordReferenceSite>(c, s, "/es/translation.asp?tranword=",
                                                  "Word Reference (Ingl\xC3\xA9s al Espa\xC3\xB1ol)", 10, 9));
  sites_.Add(std::make_shared<CWordReferenceSite>(c, s, "/es/en/translation.asp?spen=",
                                                  "Word Reference (Spanish to English)", 9, 10));
  sites_.Add(std::make_shared<CMWMedicalReferenceSite>(c, s));
}

}  // namespace lexiqua
