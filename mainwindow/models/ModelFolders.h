#pragma once

#include <QString>
#include <QStringList>

class ModelTree;

// What the style model panel reads of the models on disk: a model's folder
// under the models folder of its menu type, its colour variants (sub-folders
// named "#" and six hexadecimal digits, the colour as RRGGBB) and its preview
// pictures "QxPrev.jpg"; and the check of the model and colour variant a
// project names.
namespace ModelFolders {

// Colour variants shown for a model; any further ones are not offered.
inline constexpr int SwatchCount = 4;

// "#" and six hexadecimal digits, in either case.
bool IsVariantName(const QString &name);
// The folder of a tree entry: the models folder, "/" and the entry's full
// path, whose "\" separators are read as "/".
QString ModelFolder(const QString &modelsFolder, const QString &fullPath);
// Whether folder exists and, once links and ".." are resolved, lies inside
// modelsFolder.
bool LiesInside(const QString &modelsFolder, const QString &folder);
// The colour variants a model offers, one per swatch: its variant folders
// in sorted name order, at most SwatchCount.
QStringList Swatches(const QString &modelFolder);
// The preview of a model ("" as variant) or of one of its colour variants.
QString PreviewPicture(const QString &modelFolder, const QString &variant);

// The model and colour variant a site is shown with.
struct SiteModel
{
    // The tree entry; -1 for a tree without entries.
    int position = -1;
    QString modelPath;
    QString modelColor;
    // The project named a model or a colour variant that is not offered,
    // and another one was chosen for it: the user is to be told.
    bool modelReplaced = false;
    bool colorReplaced = false;
};

// The entry a project's model stands for: the model or custom-model entry
// whose full path is modelPath exactly, else the first model of the tree
// (else its first entry).
int EntryFor(const ModelTree &tree, const QString &modelPath);
// Checks what a project names against the tree of its menu type and the
// models on disk.  The model must be a model or the custom-model entry of
// the tree whose folder lies inside the models folder; the colour variant
// must be one of that model's swatches.  A blank model or colour variant is
// settled on the first one silently; anything else that fails the check is
// replaced by the first model of the tree or the model's first swatch ("" for
// a model without variants), and said so.
SiteModel Settle(const ModelTree &tree, const QString &modelsFolder, const QString &modelPath,
                 const QString &modelColor);

} // namespace ModelFolders
