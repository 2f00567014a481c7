# Fonts compiled into the UI library: the program must draw the same text and icons on a machine
# without the font packages. Object-library resources register themselves at start-up, so no
# Q_INIT_RESOURCE is needed even though tarvello_ui is static.
set(TARVELLO_FONT_DIR ${CMAKE_SOURCE_DIR}/resources/fonts)
qt_add_resources(tarvello_ui "theme_assets"
    PREFIX "/fonts"
    BASE ${TARVELLO_FONT_DIR}
    FILES
        ${TARVELLO_FONT_DIR}/Inter-Regular.otf
        ${TARVELLO_FONT_DIR}/Inter-Medium.otf
        ${TARVELLO_FONT_DIR}/Inter-SemiBold.otf
        ${TARVELLO_FONT_DIR}/Inter-Bold.otf
        ${TARVELLO_FONT_DIR}/MaterialIcons-Regular.ttf
        ${TARVELLO_FONT_DIR}/DejaVuSansMono.ttf
        ${TARVELLO_FONT_DIR}/DejaVuSansMono-Bold.ttf)
