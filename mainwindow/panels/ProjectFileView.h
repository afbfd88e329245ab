#pragma once

#include "ProjectOpening.h"

#include <QString>

// The project panel's choice and file box as the project commands see them
// (implemented by ProjectPanel).
class ProjectFileView
{
public:
    virtual ~ProjectFileView() = default;

    virtual ProjectOpening::Choice choice() const = 0;
    // The project file's path [txtProj].
    virtual QString projectPath() const = 0;
    // The project is the file at path from now on: the box shows it and the
    // choice becomes the existing project, without the question a user's
    // change of choice asks.
    virtual void ShowProjectFile(const QString &path) = 0;
};
