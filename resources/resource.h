// Resource and control ids shared by the resource script and the code.
#pragma once

#define IDM_ABOUTBOX 0x0010

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDR_MAINFRAME 128
#define IDD_WELCOME_PAGE 130
#define IDB_WIZARD_PICTURE 134
#define IDD_SELECT_VERSION_PAGE 135
#define IDB_HEADER_EMBLEM 140
#define IDD_PROGRESS_PAGE 141
#define IDD_FINISH_PAGE 142
#define IDD_UPGRADE_WIZARD 143
// The maker's package key (PEM text), in builds made with one.
#define IDR_PACKAGE_KEY 150

#define IDC_PAGE_AREA 1000
#define IDC_BACK 1001
#define IDC_TITLE 1002
#define IDC_TEXT1 1004
#define IDC_TEXT2 1005
#define IDC_TEXT3 1006
#define IDC_TEXT4 1007
#define IDC_HEADER 1008
#define IDC_CURRENT_VERSION 1009
#define IDC_OFFER_LIST 1010
#define IDC_PROGRESS 1012
#define IDC_STATUS 1013
#define IDC_RATE 1014
#define IDC_LAUNCH_PRODUCT 1015
#define IDC_LAUNCH_LABEL 1017
