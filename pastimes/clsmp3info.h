#pragma once
// Title, artist, album, year, comment and genre of an MPEG audio file: read
// from its ID3 version 1 tag (the 128-byte block at the very end of the file)
// when it has one, else guessed from the file's name and, while that gives no
// title, from the names of the folders above it. Reads files only.
//
// One reader serves many files: each assignment of a file name replaces what
// the previous one left, except the genre when the new path names no MPEG
// file (it keeps the previous file's genre).
#include <QString>

class clsMP3Info {
public:
    // The path exactly as last assigned.
    QString Filename() const { return m_filename; }
    // Stores the path and fills the six texts.
    void setFilename(const QString &path);
    // The same, but the tag is read from the file at fileOnDisk while path is
    // what is stored and guessed from (the open dialog hands over a bare file
    // name chosen in a folder).
    void setFilename(const QString &path, const QString &fileOnDisk);

    // The stored texts, blanks removed at both ends (blanks only: NUL filler
    // of a tag stays).
    QString Title() const;
    QString Artist() const;
    QString Genre() const;
    QString Album() const;
    QString Year() const;
    QString Comment() const;

    // The genre name of an ID3 genre number; empty past the table's end.
    static QString GenreName(int number);

    // The guess from a path: Title, Artist and Album (Comment, Year and Genre
    // come out empty). Folders are separated by "/".
    struct Guess {
        QString Title, Artist, Album, Comment, Year, Genre;
    };
    static Guess GuessTagFromPath(const QString &path);

    // True when the path names an existing regular file (hidden ones count,
    // folders and devices do not) and holds ".mp3", ".mp2" or ".mp1" anywhere,
    // in any letter case.
    static bool IsMpegFile(const QString &path);
    // The number of times separator occurs in text.
    static int CountSeparators(const QString &text, const QString &separator);
    // "<parent> - <file>": the last folder joined into the file's name.
    static QString JoinFolderIntoName(const QString &path);

private:
    QString m_filename, m_title, m_artist, m_album, m_comment, m_year, m_genre;
};
