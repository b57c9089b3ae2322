#pragma once
// Which files the program takes as pictures, and reading them.

#include <QImage>
#include <QString>

// True when the last three characters of the name, upper-cased, are one of the picture types
// (JPG, BMP, GIF, DIB, EMF, CUR, WMF, ICO, PNG), or the name ends in ".jpeg". Nothing else is
// looked at: "photojpg" is a picture, "photo.txt" holding a picture is not.
bool IsPictureFile(const QString& path);

// Reads a picture file. Throws AppError(FileAccess) when the file cannot be read and
// AppError(InvalidPicture) when its data is not a picture Qt can decode.
QImage LoadPictureFile(const QString& path);
