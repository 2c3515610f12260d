<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The program's English texts for the keys it looks up by name rather than by their
     English text. Texts looked up by their English text need no entry here. -->
<TS version="2.1" language="en">
<context>
    <name>Localizable</name>
    <message>
        <source>CHANGE_IMAGE</source>
        <translation>Change Image</translation>
    </message>
</context>
</TS>
