// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_DOCUMENTKIND_H
#define CONTROLS_CONVERSION_DOCUMENTKIND_H

// What a document is, by its content (libmagic) and its extension: the
// content decides wherever it says something specific, the extension where
// the content is only a generic container (zip, plain bytes).  A file
// named as a word-processor document whose bytes cannot be one (a .docx
// that is no zip, or a zip without a document inside) is damaged: no
// converter is started on it.

#include <string>

namespace transmuto {

enum class DocumentKind {
  kMissing,  // no readable file
  kEmpty,    // a file of no bytes
  kDamaged,  // named as a word-processor document that its bytes cannot be
  kUnknown,
  kPdf,
  kPostScript,
  kRtf,
  kWord97,    // .doc
  kWordXml,   // .docx
  kOpenText,  // .odt
  kWordPerfect,
  kHtml,
  kText,
  kImage,
};

DocumentKind RecogniseDocument(const std::string& path);

// Kinds that the office suite prints and converts.
bool IsOfficeKind(DocumentKind kind);

// Kinds kept as a zip package (.docx, .odt).
bool IsPackageKind(DocumentKind kind);
// Why a package is not handed to a converter, in words that follow "This
// .docx file ": one of its parts would unpack to far more than it takes
// in the archive, or all to more than any document holds (the suite
// unpacks them whole); "" when it may be converted.
std::string PackageProblem(const std::string& path);

// The lower-case text after the last "." of the file name ("" without one).
std::string ExtensionOf(const std::string& path);

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_DOCUMENTKIND_H
