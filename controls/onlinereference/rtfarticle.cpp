// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/rtfarticle.h"

#include <algorithm>
#include <map>
#include <vector>

#include "controls/common/html/parsedhtml.h"
#include "controls/onlinereference/htmlrtfwriter.h"
#include "controls/onlinereference/imagefetcher.h"
#include "controls/onlinereference/referencesite.h"

namespace lexiqua {

using ctlcommon::CHTMLNode;
using ctlcommon::CParsedHTML;

namespace {

// Converts an article to RTF while keeping its links on the right text. Collect flattens the links
// into one vector of start, end and destination markers, in which a marker's Serial is its index
// and an end or destination names its start's serial in Destination. The constructor plans a mark
// for each marker, has the RTF written, reads back where the marks landed, and rebuilds the links
// from those places.
void Collect(const CHyperlinks& links, LinkMarkerKind kind, std::vector<LinkMarker>& markers) {
  for (int32_t i = 1; i <= links.Count(); ++i) {
    const std::shared_ptr<CHyperlink> link = links.At(i);
    if (!link) continue;
    const int32_t s = static_cast<int32_t>(markers.size());
    markers.push_back({kind, s, link->Length(), link->Position(), link->DestinationPosition(),
                       link->Description(), link->url()});
    markers.push_back({kLinkEnd, s + 1, 0, link->Position() + link->Length(), s, {}, {}});
    if (link->DestinationPosition() != -1) {
      markers.push_back({kLinkDestination, s + 2, 0, link->DestinationPosition(), s, {}, {}});
    }
  }
}

}  // namespace

CRTFArticle::CRTFArticle(CArticle& source, bool loadImages, std::shared_ptr<CReferenceSite> site)
    : CArticle(site) {
  CParsedHTML* sourceDoc = source.GetDocument();
  if (sourceDoc) sourceDoc->Renumber();  // the links' positions are its offsets
  // Stands in for a missing document, so the writer and the picture loop need no null case.
  const CParsedHTML empty(nullptr);
  const CParsedHTML& doc = sourceDoc ? *sourceDoc : empty;

  std::vector<LinkMarker> markers;
  Collect(*source.ArticleLinks(), kArticleLinkStart, markers);
  Collect(*source.ReferenceLinks(), kReferenceLinkStart, markers);
  Collect(*source.InternetLinks(), kInternetLinkStart, markers);
  // A source without a document has no text to place marks in; its links
  // keep their positions.
  std::vector<PlannedMark> planned;
  if (sourceDoc) {
    for (const LinkMarker& m : markers) planned.push_back({m.Position, m.Serial});
    // A stable sort keeps the collected order at equal positions, so an empty link's start stays
    // ahead of its end.
    std::stable_sort(planned.begin(), planned.end(),
                     [](const PlannedMark& a, const PlannedMark& b) { return a.position < b.position; });
  }

  // Declared outside the if so that the fetcher, and the temporary files it keeps, last until the
  // RTF has been written.
  std::unique_ptr<CImageFetcher> fetcher;
  std::map<const CHTMLNode*, std::string> pictures;
  if (loadImages) {
    fetcher = std::make_unique<CImageFetcher>(site, site ? site->Settings() : MachineReferenceSettings());
    for (CHTMLNode* p = doc.First; p; p = p->Next) {
      if (!p->IsStartTag() || p->UpperName != "IMG") continue;
      const std::string file = fetcher->Fetch(p->GetAttribute("src"));
      // A picture that could not be fetched gets no entry in the map.
      if (!file.empty()) pictures[p] = file;
    }
  }

  const RtfResult rtf = CHtmlRtfWriter().Write(doc, planned, pictures);
  SetContent(rtf.rtf);

  for (const RtfMark& mark : rtf.marks) {
    // The serial is used as an index, so one outside the vector is skipped.
    if (mark.serial < 0 || static_cast<std::size_t>(mark.serial) >= markers.size()) continue;
    LinkMarker& m = markers[static_cast<std::size_t>(mark.serial)];
    // A link ends where its last character was written and starts where
    // its first one lands.
    m.Position = m.Kind == kLinkEnd ? mark.at : mark.next;
    m.Placed = true;
  }
  // This needs a pass of its own, after every marker has its final position. A start at 40 with
  // its end at 52 gets length 12. If either mark was not placed, the start keeps the source's
  // value.
  for (const LinkMarker& m : markers) {
    if (m.Kind != kLinkEnd && m.Kind != kLinkDestination) continue;
    LinkMarker& start = markers[static_cast<std::size_t>(m.Destination)];
    if (!m.Placed || !start.Placed) continue;
    if (m.Kind == kLinkEnd) start.Length = std::max(0, m.Position - start.Position);
    else start.Destination = m.Position;
  }
  // Links are added in collected order, not by position, so each kind keeps the source's order.
  for (const LinkMarker& m : markers) {
    switch (m.Kind) {
      case kArticleLinkStart: AddArticleLink(m.Position, m.Length, m.Description, m.Destination); break;
      case kReferenceLinkStart: AddReferenceLink(m.Position, m.Length, m.Description, m.URL); break;
      case kInternetLinkStart: AddInternetLink(m.Position, m.Length, m.Description, m.URL); break;
      default: break;
    }
  }
}

std::shared_ptr<CArticle> CRTFArticle::ConvertToRTF() { return shared_from_this(); }

}  // namespace lexiqua
