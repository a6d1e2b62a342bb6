<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ui::IdleWatch</name>
    <message numerus="yes">
        <source>You were away %n minutes. Keep them on %1, or take them off?</source>
        <translation>
            <numerusform>You were away %n minute. Keep it on %1, or take it off?</numerusform>
            <numerusform>You were away %n minutes. Keep them on %1, or take them off?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ui::JobsOperations</name>
    <message numerus="yes">
        <source>Delete %n jobs of %1 (%2)?</source>
        <translation>
            <numerusform>Delete %n job of %1 (%2)?</numerusform>
            <numerusform>Delete %n jobs of %1 (%2)?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ui::Program</name>
    <message numerus="yes">
        <source>Move %n job(s)</source>
        <translation>
            <numerusform>Move %n job</numerusform>
            <numerusform>Move %n jobs</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ui::SleepWatch</name>
    <message numerus="yes">
        <source>You were away %n minutes (the computer was asleep). Keep them on %1, or take them off?</source>
        <translation>
            <numerusform>You were away %n minute (the computer was asleep). Keep it on %1, or take it off?</numerusform>
            <numerusform>You were away %n minutes (the computer was asleep). Keep them on %1, or take them off?</numerusform>
        </translation>
    </message>
</context>
</TS>
