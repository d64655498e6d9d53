// Text ids of the language modules for the code that loads their texts (the texts themselves
// are in texts/). Status texts are addressed by computed ids: the bases are given here.
#pragma once

#define IDS_BUTTON_OK 1
#define IDS_BUTTON_CANCEL 2
#define IDS_BUTTON_HELP 3

// The printer's language code sent in the job header.
#define IDS_PRINTER_LANGUAGE_CODE 4000

// Titles of the classic pages and captions of the tabbed pages' navigation buttons.
#define IDS_PAGE_CARD_FRONT 5010
#define IDS_PAGE_PRINT_SETUP 5011
#define IDS_PAGE_CARD_BACK 5020
#define IDS_PAGE_ADVANCED 5030
#define IDS_PAGE_MAGNETIC_ENCODING 5040
#define IDS_PAGE_SAVE_RESTORE 5050
#define IDS_BUTTON_SAVE 5052
#define IDS_BUTTON_RESTORE 5054
#define IDS_NAV_PRINTER 5060
#define IDS_NAV_CARD_FRONT 5070
#define IDS_NAV_CARD_BACK 5080
#define IDS_NAV_ENCODING 5090
#define IDS_NAV_IMAGE 5100
#define IDS_NAV_ADVANCED 5110
#define IDS_NAV_SAVE 5120
#define IDS_NAV_ABOUT 5130
#define IDS_PAGE_LAMINATING 13000
#define IDS_PAGE_ABOUT 19009
#define IDS_PAGE_PRINTER 23008

// Paper sources and card papers.
#define IDS_BIN_HOPPER 10220
#define IDS_BIN_HAND_FEED 10230
#define IDS_PAPER_CR80 10300
#define IDS_PAPER_CR79 10310
#define IDS_PAPER_CR80_WHITE_BORDER 10320
#define IDS_PAPER_EDGE_TO_EDGE 10330
#define IDS_PAPER_WHITE_BORDER 10340
#define IDS_PAPER_TAPE_4_INCH 10350
#define IDS_PAPER_TAPE_6_INCH 10351
#define IDS_PAPER_TAPE_8_INCH 10352
#define IDS_PAPER_TAPE_12_INCH 10353
#define IDS_PAPER_EXTENDED_CARD 10354
#define IDS_PAPER_STANDARD_CARD 10553
#define IDS_PAPER_STANDARD_CARD_DUPLEX 10554
#define IDS_PAPER_EXTENDED_COLOUR_CARD 10555
#define IDS_PAPER_EXTENDED_MONOCHROME_CARD 10556
#define IDS_PAPER_EXTENDED_MONO_109MM 10557
#define IDS_PAPER_EXTENDED_MONO_128MM 10558
#define IDS_PAPER_EXTENDED_MONO_140MM 10559

// The message shown when a card is to be encoded or verified without magnetic data.
#define IDS_NO_MAGNETIC_DATA_TEXT 10930
#define IDS_NO_MAGNETIC_DATA_TITLE 10940

// Printer-state words.
#define IDS_STATE_NO_STATUS 24700
#define IDS_STATE_READY 24710
#define IDS_STATE_STARTING 24720
#define IDS_STATE_PRINTING 24730
#define IDS_STATE_ERROR 24740
#define IDS_STATE_LAST 24750

// The status utility.
#define IDS_STATUS_MESSAGE_LABEL 61000
#define IDS_STATUS_PRINTER_LABEL 61001
#define IDS_STATUS_PORT_LABEL 61002
#define IDS_STATUS_ALERT_CAPTION 61010
#define IDS_STATUS_TRAY_TIP 61020
#define IDS_STATUS_FIRMWARE_UPDATE 61031
#define IDS_STATUS_BUTTON_RETRY 61032
#define IDS_STATUS_BUTTON_CLEAN_NOW 61033
#define IDS_STATUS_BUTTON_CLEAN_LATER 61034
#define IDS_STATUS_BUTTON_OK 61035
#define IDS_STATUS_BUTTON_CANCEL 61036
#define IDS_STATUS_BUTTON_INSTALL 63001

// Card-printer status: ready, and error n (1 to 38) at the base + n.
#define IDS_CARD_PRINTER_READY 62009
#define IDS_CARD_PRINTER_ERROR_BASE 62050

// Reverse-transfer printer status: ready at 64000; errors at ids derived from their codes.
#define IDS_TARVO_READY 64000

// The text id of a reverse-transfer printer's error code.
constexpr unsigned TarvoStatusTextId(int code) {
    if (code >= 1024 && code <= 2047)
        return 62977 + code;
    if (code >= 2048 && code <= 2055)
        return 62302 + code;
    if (code >= 9000 && code <= 9003)
        return 55410 + code;
    if (code >= 111 && code <= 116)
        return 64200 + code;
    if (code == 14 || code == 15)
        return 64088 + code;
    if (code == 104)
        return 64304;
    return 64400;
}
