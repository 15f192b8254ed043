#pragma once
// The places of the windows in the order the end of the program unloads them
// (Forms::UnloadInOrder, called by ShutDown). Each window takes its place in
// its own header; the places of windows still to come are kept here so they
// slot in where the program has always unloaded them. Only the numbers live
// here: core/ includes none of these windows.
namespace UnloadOrder {

enum Place : int {
    frmadmin = 1,
    frmcardwars,
    frmchildchat,
    frmbanlist,
    frmchallenge,
    frmconfig,
    frmconnect4,
    frmmemory,
    frmplaying,
    frmselectcards,
    frmprs,
    frmorrowind,
    frmstart,
    frmsplash,
    frmsystray,
    frmtictactoe,
    frmth,
    frmtrading,
    // Not in the program's own list (they closed with the program); before
    // the main window they stand in.
    frmdisplaybox,
    frmendmatch,
    // The single-player games, open beside the lobby.
    Tetris,
    frmCustomDlg,
    frmmine,
    // The music player plays on until everything above has gone.
    frmMp3,
    frmipcheck,
    frmladder,
    frmgamble,
    frmcardmod,
    frmlevelup,
    frmlottery,
    frmcardinfo,
    frmmain,
    // After every single window: the private-message windows, whichever are
    // open. The connection (frmCon) is unloaded after all of them.
    PmWindows,
};

}  // namespace UnloadOrder
