/*
 * Turns the model path and colour variant a project names into ones that a model tree and the disk
 * can offer, and finds the folders and preview pictures behind them. Settle makes the full check:
 * it looks the path up in the tree, tests the model's folder with LiesInside and takes the variant
 * from Swatches. EntryFor goes by the tree alone and does not touch the disk. No result is kept
 * between calls, so folders are listed afresh each time.
 */
#include "ModelFolders.h"

#include "ModelList.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace ModelFolders {

namespace {

const QString previewFileName = QStringLiteral("QxPrev.jpg");

bool IsModelOrCustom(const ModelTree &tree, int position)
{
    return position >= 0 && tree.node(position).kind != ModelNode::Kind::Folder;
}

int FirstModel(const ModelTree &tree)
{
    for (int position = 0; position < tree.count(); ++position) {
        if (tree.node(position).kind == ModelNode::Kind::Model)
            return position;
    }
    return tree.count() > 0 ? 0 : -1;
}

} // namespace

bool IsVariantName(const QString &name)
{
    static const QRegularExpression variantName(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return variantName.match(name).hasMatch();
}

QString ModelFolder(const QString &modelsFolder, const QString &fullPath)
{
    QString path = fullPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return modelsFolder + QLatin1Char('/') + path;
}

bool LiesInside(const QString &modelsFolder, const QString &folder)
{
    const QString models = QFileInfo(modelsFolder).canonicalFilePath();
    const QString model = QFileInfo(folder).canonicalFilePath();
    // Both paths are empty when nothing exists there. The "/" added to the prefix keeps a sibling
    // out: with the models folder "/m/Vert", "/m/Vert2/Blu" does not start with "/m/Vert/", and
    // the models folder itself is no match either.
    return !models.isEmpty() && QFileInfo(model).isDir() && model.startsWith(models + QLatin1Char('/'));
}

QStringList Swatches(const QString &modelFolder)
{
    QStringList variants;
    const QStringList folders = QDir(modelFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : folders) {
        if (IsVariantName(name))
            variants.append(name);
    }
    // The listing order of a file system is no order a user could rely on.
    std::sort(variants.begin(), variants.end());
    return variants.mid(0, SwatchCount);
}

QString PreviewPicture(const QString &modelFolder, const QString &variant)
{
    if (variant.isEmpty())
        return modelFolder + QLatin1Char('/') + previewFileName;
    return modelFolder + QLatin1Char('/') + variant + QLatin1Char('/') + previewFileName;
}

int EntryFor(const ModelTree &tree, const QString &modelPath)
{
    const int position = tree.FindFullPath(modelPath);
    return IsModelOrCustom(tree, position) ? position : FirstModel(tree);
}

SiteModel Settle(const ModelTree &tree, const QString &modelsFolder, const QString &modelPath,
                 const QString &modelColor)
{
    SiteModel settled;
    int position = tree.FindFullPath(modelPath);
    // The custom model is accepted without a look at the disk. LiesInside is asked only for a
    // model, which may be listed in the tree and yet have no folder.
    const bool offered = IsModelOrCustom(tree, position)
                         && (tree.node(position).kind == ModelNode::Kind::Custom
                             || LiesInside(modelsFolder, ModelFolder(modelsFolder, modelPath)));
    if (!offered) {
        settled.modelReplaced = !modelPath.isEmpty();
        position = FirstModel(tree);
    }
    settled.position = position;
    settled.modelPath = position >= 0 ? tree.FullPath(position) : QString();

    const QStringList swatches = Swatches(ModelFolder(modelsFolder, settled.modelPath));
    // A variant folder beyond the fourth in sorted order is not in this list and is replaced like
    // a missing one.
    if (offered && swatches.contains(modelColor)) {
        settled.modelColor = modelColor;
        return settled;
    }
    settled.modelColor = swatches.value(0);
    // A new model brings its own variants, and the message about the model
    // says enough.
    settled.colorReplaced = offered && !modelColor.isEmpty();
    return settled;
}

} // namespace ModelFolders
